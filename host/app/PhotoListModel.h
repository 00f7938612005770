#pragma once

#include <QAbstractListModel>

namespace mv {

class HostSession;

// The host's photos for the gallery: file name, thumbnail (made when first shown) and path.
class PhotoListModel : public QAbstractListModel
{
    Q_OBJECT
  public:
    static constexpr int kThumbnailSize = 128;

    explicit PhotoListModel(HostSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    HostSession& m_session;
};

} // namespace mv
