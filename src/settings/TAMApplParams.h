#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace mv {

class TAMApplParamItem;

// An ordered collection of parameters. Its owner is the TAMSettingsManager for the top level or
// the parent TAMApplParamItem for a child collection; it owns its items.
class TAMApplParams : public QObject
{
    Q_OBJECT
  public:
    explicit TAMApplParams(QObject* owner);
    ~TAMApplParams() override;

    QObject* Owner() const { return m_owner; }
    // The parameter owning this collection, or null at the top level.
    TAMApplParamItem* ParentItem() const;

    int Count() const { return int(m_items.size()); }
    // Throws SettingsError "List index out of bounds (<index>)" for an index outside 0..Count-1.
    TAMApplParamItem& Items(int index) const;
    TAMApplParamItem& operator[](int index) const { return Items(index); }
    // Index of the first item whose ParameterName equals name exactly, or -1.
    int IndexOf(const QString& name) const;

    // Appends a new item, which starts with the owning parameter's storage flags.
    TAMApplParamItem& Add();
    void Delete(int index);
    void Clear();

    // Replaces the items by copies of the source collection's items (each copied with
    // TAMApplParamItem::Assign). Any other source throws SettingsError.
    void Assign(const QObject* source);

  private:
    QObject* m_owner;
    std::vector<std::unique_ptr<TAMApplParamItem>> m_items;
};

} // namespace mv
