#pragma once

#include "GuardedEvents.h"
#include "HostItemList.h"

#include <QMainWindow>

#include <cstdint>

namespace mv {

// The composer: the modal window in which the user writes one HTML e-mail around the host's
// photos. One instance lives for one run of the plug-in.
class TfsMainForm : public GuardedEvents<QMainWindow>
{
public:
    explicit TfsMainForm(QWidget* parent = nullptr);
    ~TfsMainForm() override;

    uintptr_t HostWindow = 0;   // receives forwarded minimising
    HostItemList IdList;        // every item the host offers, in strip order
    HostItemList SelItemsList;  // the items selected in the host

    // The photo strip gets one row per host item.
    void SetPhotoRowCount(int count);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void setupMenus();

    bool FirstActivationPending = true;
    int photoRowCount_ = 0;
};

} // namespace mv
