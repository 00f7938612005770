/*
 * Connects the host's MvItemList callbacks to a HostItemList through the view's context pointer.
 */
#include "plugin/hostlink/HostItemList.h"

namespace mv {

namespace {

HostItemList* self(const MvItemList* list)
{
    return static_cast<HostItemList*>(list->context);
}

void add(MvItemList* list, const HostItemRecord* item)
{
    // Null records are dropped, so Count never includes them.
    if (item)
        self(list)->Add(item);
}

int32_t count(const MvItemList* list)
{
    return self(list)->Count();
}

const HostItemRecord* at(const MvItemList* list, int32_t index)
{
    const HostItemList* items = self(list);
    // An out-of-range index gives nullptr instead of reaching At, whose vector::at would throw.
    return index >= 0 && index < items->Count() ? items->At(index) : nullptr;
}

} // namespace

HostItemList::HostItemList() : view_{sizeof(MvItemList), this, add, count, at} {}

} // namespace mv
