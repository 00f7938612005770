/*
 * Routes the host's MvStringList callbacks through the context pointer to a HostStringList, which
 * keeps its own std::string copy of every text.
 */
#include "plugin/hostlink/HostStringList.h"

namespace mv {

namespace {

HostStringList* self(const MvStringList* list)
{
    return static_cast<HostStringList*>(list->context);
}

void add(MvStringList* list, const char* text)
{
    self(list)->Add(text);
}

int32_t count(const MvStringList* list)
{
    return self(list)->Count();
}

const char* at(const MvStringList* list, int32_t index)
{
    const HostStringList* texts = self(list);
    // The pointer stays valid only while the stored string does; a later Add may reallocate the
    // vector and move it. An out-of-range index gives nullptr.
    return index >= 0 && index < texts->Count() ? texts->At(index).c_str() : nullptr;
}

} // namespace

HostStringList::HostStringList() : view_{sizeof(MvStringList), this, add, count, at} {}

HostStringList::HostStringList(const QStringList& texts) : HostStringList()
{
    // toStdString converts each text to UTF-8 for the host.
    for (const QString& text : texts)
        texts_.push_back(text.toStdString());
}

QStringList HostStringList::ToQStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (const std::string& text : texts_)
        result.append(QString::fromStdString(text));
    return result;
}

} // namespace mv
