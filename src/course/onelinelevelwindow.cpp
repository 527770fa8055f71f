#include "course/onelinelevelwindow.h"

#include "forms/exercises.h"

#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"
#include "course/levelprogress.h"
#include "course/levelrecords.h"
#include "course/onelinelevelrowwidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "forms/fonts.h"
#include "records/kinderkonto.h"
#include "forms/messagedialog.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tpx {

namespace {

// ---- Controls -----------------------------------------------------------------

const QColor LessonColour(204, 102, 102);
const QColor BookletGrey(128, 128, 128);

QLabel *transparentLabel(QWidget *form, const QFont &font, int left, int top,
                         const QString &text = {})
{
    auto *label = new QLabel(text, form);
    label->setFont(font);
    label->move(left, top);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!text.isEmpty())
        label->adjustSize();
    return label;
}

// A value under its caption; wide enough for what it ever shows.
QLabel *countLabel(QWidget *form, const QString &objectName, int left, int top, int width)
{
    QLabel *label = transparentLabel(form, arial(9.75, true), left, top);
    label->setObjectName(objectName);
    label->resize(width, 16);
    return label;
}

// The practice booklet on the booklet panel, drawn for this program.
QPixmap bookletPicture()
{
    QPixmap picture(270, 355);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The cover, with a shadow and a spiral binding on the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 210, 210));
    p.drawRoundedRect(QRectF(22, 12, 236, 336), 8, 8);
    p.setBrush(QColor(96, 144, 200));
    p.drawRoundedRect(QRectF(16, 6, 236, 336), 8, 8);
    p.setBrush(QColor(250, 248, 236));
    p.drawRoundedRect(QRectF(46, 70, 182, 196), 4, 4);
    p.setPen(QPen(QColor(70, 70, 70), 3));
    p.setBrush(Qt::NoBrush);
    for (int y = 22; y < 336; y += 22)
        p.drawArc(QRectF(8, y, 18, 12), 30 * 16, 300 * 16);
    // The title and a few practice lines inside.
    p.setPen(Qt::white);
    p.setFont(arial(18, true));
    p.drawText(QRectF(30, 16, 210, 30), Qt::AlignCenter, QStringLiteral("Tippomatix"));
    p.setFont(arial(12, true));
    p.drawText(QRectF(30, 42, 210, 24), Qt::AlignCenter, QStringLiteral("Übungsheft"));
    p.setPen(QColor(60, 60, 60));
    p.setFont(courierNew(12, true));
    const QStringList lines{QStringLiteral("asdf jklö"), QStringLiteral("fff jjj"),
                            QStringLiteral("das fass"),  QStringLiteral("lass das"),
                            QStringLiteral("ja ja ja"),  QStringLiteral("als ob")};
    int y = 84;
    for (const QString &line : lines) {
        p.drawText(QPointF(60, y + 14), line);
        p.setPen(QColor(200, 200, 220));
        p.drawLine(QPointF(56, y + 20), QPointF(218, y + 20));
        p.setPen(QColor(60, 60, 60));
        y += 30;
    }
    // Two hands over the keys at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 208, 160));
    for (int i = 0; i < 8; ++i)
        p.drawRoundedRect(QRectF(42 + i * 24, 292, 20, 20), 3, 3);
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(90, 318, 96, 16), 3, 3);
    return picture;
}

QWidget *bookletPanel(QWidget *form)
{
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("frmVorlage"));
    panel->setGeometry(7, 43, 785, 407);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);

    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(252, 0, 270, 355);
    image->setPixmap(bookletPicture());

    auto *text = new QLabel(OneLineLevelWindow::Vorlagentext, panel);
    text->setObjectName(QStringLiteral("Label2"));
    text->setFont(courierNew(14.25));
    text->setGeometry(161, 357, 445, 50);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QPalette grey = text->palette();
    grey.setColor(QPalette::WindowText, BookletGrey);
    text->setPalette(grey);
    return panel;
}

} // namespace

OneLineLevelWindow::OneLineLevelWindow(const Clock &clock)
    : Uebungsrahmen(Name, kurs().titel, DritterKnopf::ZurueckZumKurs), clock_(clock),
      level_(clock, [this] { return stufenEinrichtung(konto_); }), keys_(*this)
{
}

OneLineLevelWindow::~OneLineLevelWindow() = default;

void OneLineLevelWindow::buildControls(QWidget &form)
{
    // Key preview: the form takes every key, whatever control was clicked.
    form.setFocusPolicy(Qt::StrongFocus);
    form.setAttribute(Qt::WA_InputMethodEnabled, false);

    keyboard_ = new KeyboardWidget(GuidanceForm::OneLine, clock_, &form);
    rows_ = new OneLineLevelRowWidget(level_, &form);

    lblZeit_ = new QLabel(&form);
    lblZeit_->setObjectName(QStringLiteral("lblZeit"));
    lblZeit_->setFont(courierNew(14.25, true));
    lblZeit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblZeit_->setAutoFillBackground(true);
    lblZeit_->setGeometry(OneLineLevel::kCellLeft, 490, 0, 22);
    lblZeit_->hide();

    lblLektion_ = transparentLabel(&form, courierNew(14.25, true), 7, 0);
    lblLektion_->setObjectName(QStringLiteral("LblLektion"));
    lblLektion_->resize(270, 22);
    QPalette lesson = lblLektion_->palette();
    lesson.setColor(QPalette::WindowText, LessonColour);
    lblLektion_->setPalette(lesson);

    const QFont caption = arial(9.75);
    transparentLabel(&form, caption, 286, 0, QStringLiteral("Durchgang"));
    transparentLabel(&form, caption, 384, 0, QStringLiteral("Erfolgreiche Durchgänge"));
    transparentLabel(&form, caption, 599, 0, QStringLiteral("Fehler"));
    transparentLabel(&form, caption, 670, 0, QStringLiteral("Tipp-Genauigkeit:"));
    lblDurchgang_ = countLabel(&form, QStringLiteral("lblDurchgang"), 318, 14, 60);
    lblErfolg_ = countLabel(&form, QStringLiteral("lblErfolg"), 448, 14, 100);
    lblFehler_ = countLabel(&form, QStringLiteral("lblFehler"), 619, 14, 45);
    lblGenau_ = countLabel(&form, QStringLiteral("lblGenau"), 710, 14, 85);

    // Above every other control: it hides the keyboard, the fingers and the
    // template row, and leaves the echo row and the counters in sight.
    frmVorlage_ = bookletPanel(&form);
    frmVorlage_->hide();
    frmVorlage_->raise();

    timer1_ = new QTimer(&form);
    timer1_->setInterval(kBarTimerMs);
    connect(timer1_, &QTimer::timeout, this, &OneLineLevelWindow::zeitbalkenTakt);
    // Precise, so that a tick never comes before the blink phase has turned.
    timer2_ = new QTimer(&form);
    timer2_->setTimerType(Qt::PreciseTimer);
    timer2_->setInterval(kBlinkTimerMs);
    connect(timer2_, &QTimer::timeout, this, &OneLineLevelWindow::cursorTakt);
    pauseTimer_ = new QTimer(&form);
    pauseTimer_->setSingleShot(true);
    pauseTimer_->setTimerType(Qt::PreciseTimer);
    connect(pauseTimer_, &QTimer::timeout, this, &OneLineLevelWindow::pausenTakt);
}

void OneLineLevelWindow::eigeneEinrichtung()
{
    held_.clear();
    keys_.reset();
    shownPosition_ = 0;
    // Found once here; every key and the advance write through it.
    konto_ = Kinderkonto::imLauf();
    form()->setFocus();
    // `Nullen` and the set-up of the first pass.
    apply(level_.open());
}

void OneLineLevelWindow::formUnload()
{
    held_.clear();
    keyboard_ = nullptr;
    rows_ = nullptr;
    lblLektion_ = nullptr;
    lblDurchgang_ = nullptr;
    lblErfolg_ = nullptr;
    lblFehler_ = nullptr;
    lblGenau_ = nullptr;
    lblZeit_ = nullptr;
    frmVorlage_ = nullptr;
    timer1_ = nullptr;
    timer2_ = nullptr;
    pauseTimer_ = nullptr;
    Uebungsrahmen::formUnload();
}

bool OneLineLevelWindow::formEvent(QEvent *event)
{
    // Tab arrives here too, before Qt would move the focus with it.
    if (keys_.handle(event))
        return true;
    return Uebungsrahmen::formEvent(event);
}

// ---- Keys ---------------------------------------------------------------------

bool OneLineLevelWindow::holdKey(HeldKey::Kind kind, int code)
{
    endPauseIfDue();
    if (!level_.paused())
        return false;
    held_.push_back({kind, code});
    return true;
}

void OneLineLevelWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    if (!isLoaded() || holdKey(HeldKey::Kind::Down, vk))
        return;
    // The special keys flash without a click.
    keyboard_->keyDown(vk);
}

void OneLineLevelWindow::keyPress(int code)
{
    if (!isLoaded() || holdKey(HeldKey::Kind::Press, code))
        return;
    if (code < 0 || code > 255)
        return;
    apply(level_.keyPress(cp1252::fromByte(static_cast<unsigned char>(code))));
}

void OneLineLevelWindow::keyUp(int vk)
{
    if (!isLoaded() || holdKey(HeldKey::Kind::Up, vk))
        return;
    keyboard_->keyUp();
}

void OneLineLevelWindow::endPauseIfDue()
{
    if (!level_.paused())
        return;
    if (!apply(level_.tick()) || level_.paused())
        return;
    // The keys of the pause go to the new pass, in the order they came; one
    // of them may start the next pause, which holds the rest again.
    std::vector<HeldKey> keys;
    keys.swap(held_);
    for (const HeldKey &key : keys) {
        if (!isLoaded())
            return;
        switch (key.kind) {
        case HeldKey::Kind::Down:
            keyDown(key.code, Qt::NoModifier);
            break;
        case HeldKey::Kind::Press:
            keyPress(key.code);
            break;
        case HeldKey::Kind::Up:
            keyUp(key.code);
            break;
        }
    }
}

// ---- What the model reports -----------------------------------------------------

bool OneLineLevelWindow::apply(const LevelEvents &events)
{
    using Kind = LevelEvent::Kind;
    for (const LevelEvent &event : events) {
        switch (event.kind) {
        case Kind::Flash:
            // Every typed character that has a key clicks with its flash,
            // judged or not.
            if (keyboard_->tastenLeuchten(event.character).click)
                KlangSpielen(KeyFlash::kKlickDatei);
            break;
        case Kind::Sound:
            KlangSpielen(event.text);
            break;
        case Kind::Accuracy:
            if (!genauigkeitAktualisieren(event.cell, event.errors))
                return false;
            break;
        case Kind::PassSetUp:
            passSetUp();
            break;
        case Kind::PauseStarted:
        case Kind::PassEnded:
        case Kind::TimeUp:
            break;
        case Kind::LevelDone:
            stufeWeiterschalten();
            return false;
        case Kind::SetupFailed:
            backToCourse(event.text);
            return false;
        }
    }
    const bool cursorMoved = level_.position() != shownPosition_ ||
                             std::any_of(events.begin(), events.end(), [](const LevelEvent &e) {
                                 return e.kind == Kind::PassSetUp;
                             });
    showState();
    scheduleTimers(cursorMoved);
    return true;
}

void OneLineLevelWindow::passSetUp()
{
    const LevelSetup &setup = level_.setup();
    keyboard_->flash().startaufstellung();
    lblLektion_->setText(level_.lessonText());
    lblGenau_->setText(accuracyText(setup.accuracy));
    frmVorlage_->setVisible(level_.booklet());
    // The guidance goes on beneath the panel unseen; the keyboard's case
    // reaches a little above the keys and would show over the panel's edge.
    keyboard_->setVisible(!level_.booklet());
    timer1_->stop();
}

bool OneLineLevelWindow::genauigkeitAktualisieren(int cell, int errors)
{
    const Genauigkeit updated =
        GenauigkeitAktualisieren(konto_, level_.setup().lesson(), cell, errors);
    if (!updated.ok()) {
        backToCourse(updated.fehler);
        return false;
    }
    lblGenau_->setText(updated.anzeige);
    return true;
}

void OneLineLevelWindow::stufeWeiterschalten()
{
    // The last pass shows with its number before the window goes.
    showState();
    refresh();
    const LevelSetup &setup = level_.setup();
    const Weiterschaltung advanced = StufeWeiterschalten(konto_, setup.place, setup.levelCount);
    if (!advanced.ok()) {
        backToCourse(advanced.fehler);
        return;
    }
    lblLektion_->setText(QStringLiteral("Lektion %1").arg(advanced.neu.lessonNumber()));
    Fensterwechsel(*this, Kurs);
}

void OneLineLevelWindow::backToCourse(const QString &message)
{
    // The message box runs its own event loop: no pass goes on behind it.
    timer1_->stop();
    timer2_->stop();
    pauseTimer_->stop();
    held_.clear();
    meldungZeigen(form(), Meldungssymbol::Kritisch, QString(), message);
    // The message box may have let the window go already.
    if (isLoaded())
        Fensterwechsel(*this, Kurs);
}

// ---- Painting -------------------------------------------------------------------

void OneLineLevelWindow::showState()
{
    lblFehler_->setText(QString::number(level_.errors()));
    lblDurchgang_->setText(QString::number(level_.passNumber()));
    lblErfolg_->setText(level_.successText());
    const int position = level_.position();
    const int lineLength = level_.lineLength();
    GuidanceCell cell;
    if (position == OneLineLevel::kCellCount && level_.endMarkerShown())
        cell = {QString(kMarkSymbol), CellKind::Mark};
    else
        cell = {level_.templateText(position), CellKind::Text};
    keyboard_->fingerLeuchten(position, lineLength, cell);
    rows_->showModel();
    showTimeBar();
}

void OneLineLevelWindow::showTimeBar()
{
    const TimeBar bar = level_.timeBar();
    const int width = int(std::lround(bar.width));
    if (!bar.shown || width <= 0) {
        lblZeit_->hide();
        lblZeit_->setText(QString());
        return;
    }
    QPalette palette = lblZeit_->palette();
    palette.setColor(QPalette::Window, bar.green ? kBarGreen : kBarRed);
    lblZeit_->setPalette(palette);
    lblZeit_->setText(bar.text);
    lblZeit_->resize(width, lblZeit_->height());
    lblZeit_->show();
}

void OneLineLevelWindow::scheduleTimers(bool cursorMoved)
{
    const bool running =
        level_.setup().timeOption && level_.clockRunning() && !level_.paused() && !level_.timeUp();
    if (running && !timer1_->isActive())
        timer1_->start();
    else if (!running)
        timer1_->stop();
    // The blink starts afresh, dark, wherever the cursor lands: the ticks
    // then meet the model's blink phases.
    if (cursorMoved || !timer2_->isActive()) {
        shownPosition_ = level_.position();
        timer2_->start();
    }
    if (const auto left = level_.msUntilPauseEnds())
        pauseTimer_->start(int(qMin<qint64>(*left, OneLineLevel::kPauseMs + 1)));
    else
        pauseTimer_->stop();
}

void OneLineLevelWindow::zeitbalkenTakt()
{
    if (!isLoaded())
        return;
    showTimeBar();
    // Once the bar is full it stays so, with its last colour, until the pass ends.
    if (level_.timeUp() || !level_.clockRunning())
        timer1_->stop();
}

void OneLineLevelWindow::cursorTakt()
{
    if (isLoaded())
        rows_->showModel();
}

void OneLineLevelWindow::pausenTakt()
{
    if (isLoaded())
        endPauseIfDue();
}

bool OneLineLevelWindow::zeitbalkenLaeuft() const
{
    return timer1_ && timer1_->isActive();
}

void registerOneLineLevelWindow(WindowRegistry &registry)
{
    registry.registerWindow(OneLineLevelWindow::Name,
                            [] { return std::make_unique<OneLineLevelWindow>(); });
}

} // namespace tpx
