#include "host/app/HostErrorBox.h"

#include <QMessageBox>

namespace mv {

void showHostErrorBox(const QString& summary, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane host"), summary,
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("HostErrorBox"));
    box.setDetailedText(details);
    box.exec();
}

} // namespace mv
