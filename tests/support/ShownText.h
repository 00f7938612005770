#pragma once

#include <QLabel>
#include <QString>

// What a user reads of a text in a widget: for the tests that text from outside (file names,
// server replies, profiles) is shown as the characters it is.
namespace testsupport {

// What a label or tooltip in `format` shows of `text`: in Qt's automatic format rich text when
// it looks like it, else the characters themselves.
QString shownText(const QString& text, Qt::TextFormat format = Qt::AutoText);

// The tooltip on screen, or null.
QLabel* visibleToolTip();

} // namespace testsupport
