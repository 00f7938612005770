#pragma once

#include <QString>

#include <optional>

namespace mv {

// A web or mail address the user typed, found in a paragraph's text.
struct TypedAddress
{
    qsizetype start = 0;  // index of its first character in the text
    qsizetype length = 0; // its length, without punctuation that ends the sentence
    QString target;       // the link target: "http://" before "www.", "mailto:" before a mail
                          // address; an address with a scheme as typed

    bool operator==(const TypedAddress&) const = default;
};

// The address that ends the word just before `position` in `text` ("see www.example.com" with
// the caret after "com"): http, https and ftp addresses, "www." host names, "mailto:" and plain
// mail addresses. Punctuation that ends a sentence or closes a bracket is not part of it.
std::optional<TypedAddress> typedAddressBefore(const QString& text, qsizetype position);

} // namespace mv
