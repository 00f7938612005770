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

    MvStringList* c() { return &view_; }
    const MvStringList* c() const { return &view_; }

    void Add(const char* text) { texts_.emplace_back(text ? text : ""); }
    int Count() const { return static_cast<int>(texts_.size()); }
    const std::string& At(int index) const { return texts_.at(static_cast<size_t>(index)); }
    QStringList ToQStringList() const;

private:
    MvStringList view_;
    std::vector<std::string> texts_;
};

} // namespace mv
