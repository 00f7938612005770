/*
 * Fills the view's C callbacks with functions that cast its context back to the HostItemList.
 */
#include "hostlink/HostItemList.h"

namespace mv {

namespace {

HostItemList* self(const MvItemList* list)
{
    return static_cast<HostItemList*>(list->context);
}

void hostAdd(MvItemList* list, const HostItemRecord* item)
{
    if (item)
        self(list)->add(item);
}

int32_t hostCount(const MvItemList* list)
{
    return self(list)->count();
}

const HostItemRecord* hostAt(const MvItemList* list, int32_t index)
{
    const HostItemList* items = self(list);
    // An out-of-range index returns null rather than reaching vector::at, which would throw
    // out_of_range.
    return index >= 0 && index < items->count() ? items->at(index) : nullptr;
}

} // namespace

HostItemList::HostItemList() : m_view{sizeof(MvItemList), this, hostAdd, hostCount, hostAt} {}

} // namespace mv
