#include "host/app/PhotoListModel.h"

#include "host/core/HostSession.h"
#include "platform/PlainText.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace mv {
namespace {

// Every thumbnail centred on the same square, so that the names line up under them whatever
// the photos' proportions.
QPixmap squareIcon(const QImage& thumbnail, int size)
{
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.drawImage((size - thumbnail.width()) / 2, (size - thumbnail.height()) / 2, thumbnail);
    return icon;
}

} // namespace

PhotoListModel::PhotoListModel(HostSession& session, QObject* parent)
    : QAbstractListModel(parent), m_session(session)
{
}

int PhotoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_session.catalog().size());
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PhotoItem& item = m_session.catalog().item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(item.path).fileName();
    case Qt::ToolTipRole:
        // A file's name may look like markup; the tooltip shows it as it is.
        return plainToolTip(item.path);
    case Qt::DecorationRole:
        return squareIcon(m_session.thumbnail(item.record.id, kThumbnailSize), kThumbnailSize);
    default:
        return {};
    }
}

} // namespace mv
