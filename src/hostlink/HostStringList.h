#pragma once

#include <mailvane/plugin_api.h>

#include <QStringList>

#include <string>
#include <vector>

namespace mv {

// A list of texts that the host fills (or reads) as an MvStringList. Texts cross the boundary as
// UTF-8.
class HostStringList
{
  public:
    HostStringList();
    explicit HostStringList(const QStringList& texts);
    HostStringList(const HostStringList&) = delete;
    HostStringList& operator=(const HostStringList&) = delete;

    MvStringList* c() { return &m_view; }
    const MvStringList* c() const { return &m_view; }

    void add(const char* text) { m_texts.emplace_back(text ? text : ""); }
    int count() const { return static_cast<int>(m_texts.size()); }
    const std::string& at(int index) const { return m_texts.at(static_cast<size_t>(index)); }
    QStringList toQStringList() const;

  private:
    MvStringList m_view;
    std::vector<std::string> m_texts;
};

} // namespace mv
