/*
 * Helpers that tell what a widget really displays: shownText follows Qt's own choice between plain
 * and rich text, and visibleToolTip finds Qt's tooltip label among the top-level widgets.
 */
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QTextDocument>

namespace testsupport {

QString shownText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QLabel* visibleToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"qtooltip_label" && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace testsupport
