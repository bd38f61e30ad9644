#include "app/main_window.h"

#include "app/layout.h"
#include "app/looks.h"
#include "app/start_setup.h"
#include "browser/directory_list.h"
#include "browser/drive_list.h"
#include "browser/file_browser.h"
#include "browser/file_list.h"
#include "config/save_state_setting.h"
#include "controls/check_box.h"
#include "controls/entry_box.h"
#include "controls/focus_mark.h"
#include "controls/hotspot.h"
#include "controls/window_height.h"
#include "host/host.h"
#include "launcher/short_file_name.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

namespace dk {

namespace {

constexpr const char* kCaption = "DuneKite  - Larkspan Edition";

template <typename Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

template <typename Control> Control* withFont(Control* control, const QFont& font)
{
    control->setFont(font);
    return control;
}

} // namespace

MainWindow::MainWindow(Host& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setUpWindow();
    createControls();
    placeControls();
    setLooks();
    describeControls();
    setTabOrder();
    createHandlers();
    routeEvents();
    acceptDrops();
}

MainWindow::~MainWindow() = default;

void MainWindow::setUpWindow()
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(looks::windowIcon(qGuiApp->devicePixelRatio()));
    // A fixed single border: a caption, the system menu and minimise, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const QRect client = layout::kWindowClient.pixels();
    setGeometry(client);
    setFixedSize(client.size());
    // Before any control exists: a font set later passes through every control again.
    setFont(looks::windowFont());
}

void MainWindow::createControls()
{
    // Each control gets its font before it measures any text: the lists and boxes measure
    // only once filled, the entry boxes' edit fields as they are made.
    const QFont sansSerif = looks::sansSerifFont();
    file1 = withFont(named(new FileList(m_host, this), "file1"), sansSerif);
    Dir1 = withFont(named(new DirectoryList(m_host, this), "Dir1"), sansSerif);
    Combo1 = named(new EntryBox(looks::terminalFont(9), this), "Combo1");
    Drive1 = withFont(named(new DriveList(this), "Drive1"), sansSerif);
    Check1 = withFont(
        named(new CheckBox(QStringLiteral("Load Palette (Sprite View Only)"), this), "Check1"),
        sansSerif);
    SaveNumber = named(new EntryBox(sansSerif, this), "SaveNumber");
    sv = named(new Hotspot(this), "sv");
    bg = named(new Hotspot(this), "bg");
    save = named(new Hotspot(this), "save");
    tv = named(new Hotspot(this), "tv");
    help = named(new Hotspot(this), "help");
    about = named(new Hotspot(this), "about");

    Combo1->setText(QStringLiteral("*.*   - All Files"));
    SaveNumber->setText(QStringLiteral("ZST"));
    SaveNumber->setEnabled(false);
}

void MainWindow::placeControls()
{
    file1->setGeometry(layout::kFile1.pixels());
    Dir1->setGeometry(layout::kDir1.pixels());
    Combo1->setGeometry(layout::kCombo1.pixels());
    Drive1->setGeometry(layout::kDrive1.pixels());
    Check1->setGeometry(layout::kCheck1.pixels());
    SaveNumber->setGeometry(layout::kSaveNumber.pixels());
    sv->setGeometry(layout::kSv.pixels());
    bg->setGeometry(layout::kBg.pixels());
    save->setGeometry(layout::kSave.pixels());
    tv->setGeometry(layout::kTv.pixels());
    help->setGeometry(layout::kHelp.pixels());
    about->setGeometry(layout::kAbout.pixels());
}

void MainWindow::setLooks()
{
    looks::fillBackground(*Check1, QColor(0, 0, 128));
    looks::fillBackground(*SaveNumber, QColor(255, 255, 255));

    // The host's own look shows no focus on these three.
    for (QWidget* control : {static_cast<QWidget*>(Dir1), static_cast<QWidget*>(Drive1),
                             static_cast<QWidget*>(Check1)})
        FocusMark::attach(*control);

    const QCursor hand = looks::handPointer(devicePixelRatioF());
    Check1->setCursor(hand);
    for (Hotspot* hotspot : {sv, bg, save, tv, help, about})
        hotspot->setCursor(hand);
}

// What a screen reader says for each control. The hotspots are the painted words they lie
// over, the only way a user who cannot see the picture learns them.
void MainWindow::describeControls()
{
    file1->setAccessibleName(QStringLiteral("File list"));
    Dir1->setAccessibleName(QStringLiteral("Directory list"));
    Combo1->setAccessibleName(QStringLiteral("File type filter"));
    Drive1->setAccessibleName(QStringLiteral("Drive list"));
    Check1->setAccessibleName(Check1->text());
    SaveNumber->setAccessibleName(QStringLiteral("Save state slot"));
    // Qt on Linux gives a combo box's text as its name over AT-SPI; the description carries
    // what the box is there.
    for (QWidget* box : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Drive1),
                         static_cast<QWidget*>(SaveNumber)})
        box->setAccessibleDescription(box->accessibleName());
    // With the keys that click each one too (routing.cpp): a keyboard alone can start the
    // tools, go to the save states and read Help and About.
    sv->describe(QStringLiteral("Sprite View"), {QKeySequence(Qt::ALT | Qt::Key_S)});
    bg->describe(QStringLiteral("BG Mapper"), {QKeySequence(Qt::ALT | Qt::Key_B)});
    save->describe(QStringLiteral("Save Dir"), {QKeySequence(Qt::ALT | Qt::Key_D)});
    tv->describe(QStringLiteral("Tile Viewer"), {QKeySequence(Qt::ALT | Qt::Key_T)});
    help->describe(QStringLiteral("Help"),
                   {QKeySequence(Qt::ALT | Qt::Key_H), QKeySequence(Qt::Key_F1)});
    about->describe(QStringLiteral("About"), {QKeySequence(Qt::ALT | Qt::Key_A)});
}

void MainWindow::setTabOrder()
{
    QWidget::setTabOrder(Combo1, file1);
    QWidget::setTabOrder(file1, Dir1);
    QWidget::setTabOrder(Dir1, Drive1);
    QWidget::setTabOrder(Drive1, Check1);
    QWidget::setTabOrder(Check1, SaveNumber);
}

void MainWindow::createHandlers()
{
    m_browser = std::make_unique<FileBrowser>(m_host, *Drive1, *Dir1, *file1, *Combo1);
    const BrowserSelection selection{[this] { return Dir1->path(); },
                                     [this] { return file1->fileName(); }};
    m_launcher = std::make_unique<ToolLauncher>(m_host, selection, *Check1, *SaveNumber,
                                                SaveStateDir, m_toolValues);
}

void MainWindow::load(const std::vector<std::string>& arguments)
{
    const StartPlan plan = planStart(arguments, m_host);
    applyWindowHeight(*this, layout::pixels(layout::kWindowHeightTwips),
                      layout::kWindowClient.pixels().height(), reportedFrameExtra(*this));
    m_browser->setAllFilesPattern();
    m_browser->appendFilterEntries();
    m_launcher->appendSlotEntries();
    readConfiguration(m_host, SaveStateDir, plan.configurationFile);
    if (plan.open)
        m_browser->open(plan.open->folder, plan.open->fileName);
    else if (!plan.problem.empty())
        m_host.messageBox(plan.problem, MessageBoxStyle::Ok, {});
}

std::string MainWindow::GetShortFileName(std::string FileName)
{
    return dk::GetShortFileName(std::move(FileName), m_host);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    // The drawing that suits the screen the window is on now; a window moved to a screen of
    // another density changes drawing at its next paint.
    // Shown: what the tools' starts need is made ready now, after the window has come up,
    // not before (it must not slow that down).
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(
            this, [this] { m_launcher->prepareToolStarts(); }, Qt::QueuedConnection);
    }

    const qreal ratio = devicePixelRatioF();
    if (m_background.isNull() || (ratio > 1.0) != (m_background.devicePixelRatio() > 1.0))
        m_background = looks::picture(QStringLiteral(":/background.png"), ratio);

    // At its own size in layout pixels from the corner, never stretched to the window; what
    // lies beyond is cut off. Where the screen's ratio is no whole multiple of the drawing's
    // (150%), each screen pixel is interpolated from the sharper drawing, not picked from it.
    QPainter painter(this);
    if (m_background.devicePixelRatio() == ratio) {
        // Pixel for pixel: copied rectangle by rectangle of the region to paint (the window
        // less its opaque controls), each a plain copy of rows. Drawn through the whole region
        // at once, the copy is blended span by span instead, on threads the first paint starts.
        for (const QRect& rect : event->region()) {
            painter.setClipRect(rect);
            painter.drawPixmap(0, 0, m_background);
        }
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_background);
}

} // namespace dk
