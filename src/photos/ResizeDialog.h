#pragma once

#include "hostlink/GuardedEvents.h"
#include "hostlink/HostItemList.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace mv {

class SettingsManager;

// The resize dialog ("fsResize", "Resize"), through which the host's photos enter the message:
// "As is" copies each photo into the working folder (offering a conversion to JPEG for formats
// other than JPEG and GIF), "Optimize" has the host scale and recompress them there; each file
// is then handed to the placing callback. Created for one use, shown modally once.
//
// Modes:
// - drag (the default): the one photo dragged out of the strip (setDraggedPhoto);
// - selected photos: the host's selection (setSelectedPhotos);
// - paste: OK only closes the dialog; the caller reads the chosen size and quality from it.
//
// After OK (outside paste mode) the dialog switches to its progress layout, with a Cancel button
// that stops both the copying and the host's scaling; Escape does the same there, and closes
// the dialog with Cancel in the options layout. The five settings are written on OK.
//
// Scaled copies leave out where the photos were taken unless "Keep location" is ticked; photos
// sent as they are keep it, and the dialog says so under "As is" when one of them shows it.
class ResizeDialog : public GuardedEvents<QDialog>
{
    Q_OBJECT

  public:
    enum class Mode
    {
        Drag,
        SelectedPhotos,
        Paste
    };
    // Places one file in the message; hostItemId is the photo it came from.
    using PlacePhoto = std::function<void(const QString& path, int32_t hostItemId)>;

    explicit ResizeDialog(QWidget* parent = nullptr);
    ~ResizeDialog() override;

    // Fills the controls from the settings "General.ResizeWidth", "General.ResizeHeight",
    // "General.ResizeQuality", "General.Asis" and "General.KeepLocation"; OK writes them back to
    // the same store.
    void prepare(SettingsManager& store);

    void setSelectedPhotos(const HostItemList& items);
    void setDraggedPhoto(const HostItemRecord& record);
    void setPasteMode() { m_mode = Mode::Paste; }
    Mode mode() const { return m_mode; }
    void setWorkingFolder(const QString& folder) { m_workingFolder = folder; }
    void setPlacePhoto(PlacePhoto place) { m_placePhoto = std::move(place); }

    // What the user chose; the size is read when OK is pressed ("Optimize" only: it must be
    // whole numbers then).
    bool asIs() const;
    int photoWidth() const { return m_width; }
    int photoHeight() const { return m_height; }
    int qualityLevel() const; // 0 to 10
    bool keepLocation() const;
    // The user asked to stop a running job.
    bool cancelRequested() const { return m_cancelRequested; }
    bool inProgressLayout() const { return m_inProgressLayout; }

  public slots:
    // Escape and the window's close box: Cancel in the options layout, a request to stop in the
    // progress layout.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildControls();
    QWidget* buildSizeCell();
    void optimizeToggled();
    void updateLocationNote();
    void sizeChosen(int index);
    void qualityNameChosen(int index);
    void qualityTextChanged(const QString& text);
    void trackBarMoved(int level);
    void okClicked();
    void cancelResizeClicked();
    bool readSize(bool reportProblems);
    void showProgressLayout();
    void writeSettings(bool sizeValid);
    const HostItemList& photos() const;
    void copyAsIs();
    void scaleAndRecompress();
    static void copyProgress(void* context, int32_t position, void* reserved, uint8_t* cancel);

    QRadioButton* m_asIs = nullptr;        // "rbAsis"
    QRadioButton* m_optimize = nullptr;    // "rbOptimize"
    QLabel* m_locationNote = nullptr;      // "LLocationNote", under "As is"
    QGroupBox* m_optimizeBox = nullptr;    // "gbOptimize"
    QLabel* m_sizeLabel = nullptr;         // "LSize"
    QLabel* m_widthLabel = nullptr;        // "LWidth"
    QLabel* m_heightLabel = nullptr;       // "LHeight"
    QLabel* m_qualityLabel = nullptr;      // "LQuality"
    QComboBox* m_sizeList = nullptr;       // "cbSize"
    QLineEdit* m_widthField = nullptr;     // "eWidth"
    QLineEdit* m_heightField = nullptr;    // "eHeight"
    QLineEdit* m_qualityField = nullptr;   // "eQuality"
    QComboBox* m_qualityList = nullptr;    // "cbQuality"
    QSlider* m_qualityBar = nullptr;       // "tbQuality"
    QCheckBox* m_keepLocation = nullptr;   // "cbKeepLocation"
    QPushButton* m_okButton = nullptr;     // "bOK"
    QPushButton* m_cancelButton = nullptr; // "bCancel"
    QWidget* m_progressArea = nullptr;     // holds the two below
    QProgressBar* m_progress = nullptr;    // "pbProgress"
    QPushButton* m_cancelResize = nullptr; // "bCancelResize"

    // Each of the three quality controls, while it updates the other two.
    bool m_trackBarChanging = false;
    bool m_qualityEditChanging = false;
    bool m_qualityComboChanging = false;
    bool m_cancelRequested = false;
    bool m_inProgressLayout = false;
    bool m_toldCannotConvert = false;
    bool m_photosShowLocation = false; // one of the photos says where it was taken

    Mode m_mode = Mode::Drag;
    const HostItemList* m_selectedPhotos = nullptr;
    HostItemRecord m_draggedRecord{};
    HostItemList m_draggedPhoto; // one item: m_draggedRecord
    SettingsManager* m_store = nullptr;
    QString m_workingFolder;
    PlacePhoto m_placePhoto;
    int m_width = 0;
    int m_height = 0;
};

} // namespace mv
