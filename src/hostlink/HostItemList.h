#pragma once

#include <mailvane/plugin_api.h>

#include <vector>

namespace mv {

// A list of the host's item records, handed to the host as an MvItemList. The records stay the
// host's; the list only points to them. Not copyable: the C view points back at the object.
class HostItemList
{
  public:
    HostItemList();
    HostItemList(const HostItemList&) = delete;
    HostItemList& operator=(const HostItemList&) = delete;

    MvItemList* c() { return &m_view; }
    const MvItemList* c() const { return &m_view; }

    void add(const HostItemRecord* item) { m_items.push_back(item); }
    int count() const { return static_cast<int>(m_items.size()); }
    const HostItemRecord* at(int index) const { return m_items.at(static_cast<size_t>(index)); }
    void clear() { m_items.clear(); }
    const std::vector<const HostItemRecord*>& items() const { return m_items; }

  private:
    MvItemList m_view;
    std::vector<const HostItemRecord*> m_items;
};

} // namespace mv
