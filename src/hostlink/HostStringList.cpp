/*
 * The view's C callbacks cast its context back to the HostStringList. Texts are stored as
 * std::string: they are converted from QString with toStdString, which gives UTF-8, and back with
 * fromStdString.
 */
#include "hostlink/HostStringList.h"

namespace mv {

namespace {

HostStringList* self(const MvStringList* list)
{
    return static_cast<HostStringList*>(list->context);
}

void hostAdd(MvStringList* list, const char* text)
{
    self(list)->add(text);
}

int32_t hostCount(const MvStringList* list)
{
    return self(list)->count();
}

const char* hostAt(const MvStringList* list, int32_t index)
{
    const HostStringList* texts = self(list);
    // The returned pointer lasts only until the list grows or is destroyed, because push_back may
    // reallocate and move the strings.
    return index >= 0 && index < texts->count() ? texts->at(index).c_str() : nullptr;
}

} // namespace

HostStringList::HostStringList() : m_view{sizeof(MvStringList), this, hostAdd, hostCount, hostAt} {}

HostStringList::HostStringList(const QStringList& texts) : HostStringList()
{
    for (const QString& text : texts)
        m_texts.push_back(text.toStdString());
}

QStringList HostStringList::toQStringList() const
{
    QStringList result;
    result.reserve(count());
    for (const std::string& text : m_texts)
        result.append(QString::fromStdString(text));
    return result;
}

} // namespace mv
