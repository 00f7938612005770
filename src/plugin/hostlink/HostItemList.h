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

    MvItemList* c() { return &view_; }
    const MvItemList* c() const { return &view_; }

    void Add(const HostItemRecord* item) { items_.push_back(item); }
    int Count() const { return static_cast<int>(items_.size()); }
    const HostItemRecord* At(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    const std::vector<const HostItemRecord*>& Items() const { return items_; }

private:
    MvItemList view_;
    std::vector<const HostItemRecord*> items_;
};

} // namespace mv
