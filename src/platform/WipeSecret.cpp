#include "platform/WipeSecret.h"

#include <string.h>

namespace mv {

namespace {

// The allocation of a Qt array: the free room before the data (left by removals at the front)
// and after it belongs to the same block and may hold earlier contents.
template <typename Array, typename Element> void wipeArray(Array& array, Element* data)
{
    if (array.isDetached()) {
        auto& pointer = array.data_ptr();
        Element* begin = data - pointer.freeSpaceAtBegin();
        const qsizetype count =
            pointer.freeSpaceAtBegin() + array.size() + pointer.freeSpaceAtEnd();
        ::explicit_bzero(begin, size_t(count) * sizeof(Element));
    }
    array.clear();
    array.squeeze();
}

} // namespace

void wipeSecret(QString& text)
{
    wipeArray(text, text.isDetached() ? text.data() : nullptr);
}

void wipeSecret(QByteArray& bytes)
{
    wipeArray(bytes, bytes.isDetached() ? bytes.data() : nullptr);
}

void wipeSecret(std::string& text)
{
    ::explicit_bzero(text.data(), text.capacity());
    text.clear();
    text.shrink_to_fit();
}

} // namespace mv
