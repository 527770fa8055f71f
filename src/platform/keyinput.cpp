#include "platform/keyinput.h"

#include "platform/clock.h"
#include "platform/codepage1252.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <optional>

namespace tpx {

namespace {

// Qt's key code for the euro sign on X11 is its Unicode value; Qt names no
// constant for it.
constexpr int QtKeyEuro = 0x20ac;

QChar accentOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Dead_Circumflex:
        return QChar(u'^');
    case Qt::Key_Dead_Acute:
        return QChar(u'\u00b4');
    case Qt::Key_Dead_Grave:
        return QChar(u'`');
    default:
        return {};
    }
}

QChar combiningFormOf(QChar accent)
{
    switch (accent.unicode()) {
    case u'^':
        return QChar(u'\u0302');
    case u'\u00b4':
        return QChar(u'\u0301');
    default:
        return QChar(u'\u0300');
    }
}

// The letter a dead key and a second key make together, as the German
// Windows layout makes it: only letters that code page 1252 holds (the
// accented vowels and ý); anything else has no composed form.
std::optional<QChar> composed(QChar accent, QChar base)
{
    if (!base.isLetter())
        return std::nullopt;
    const QString joined =
        (QString(base) + combiningFormOf(accent)).normalized(QString::NormalizationForm_C);
    if (joined.size() != 1 || !cp1252::canEncode(joined))
        return std::nullopt;
    return joined.front();
}

// The code of a key that Windows delivers as a character even where Qt's
// text() may be empty (offscreen, some X servers).
int controlCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        return -1;
    }
}

} // namespace

Eingabesperre &Eingabesperre::instanz()
{
    static Eingabesperre sperre;
    return sperre;
}

namespace {

// From the application's first event on: a box may answer any key of the
// run, typed into a line edit of the settings mode as into a level, and the
// time it comes up is reckoned from the last key's stamp.
void eingabesperreEinsetzen()
{
    Eingabesperre::instanz().einsetzen();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(eingabesperreEinsetzen)

void Eingabesperre::einsetzen()
{
    if (installiert_ || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    installiert_ = true;
}

void Eingabesperre::setClock(const Clock *clock)
{
    clock_ = clock;
}

qint64 Eingabesperre::jetzt() const
{
    return (clock_ ? *clock_ : systemClock()).msecs();
}

quint64 Eingabesperre::stempelJetzt() const
{
    if (letzterStempel_ == 0)
        return 0;
    return letzterStempel_ + quint64(std::max<qint64>(jetzt() - letzterEingang_, 0));
}

void Eingabesperre::sperrenBis(quint64 stempel)
{
    if (stempel <= schwelle_)
        return;
    schwelle_ = stempel;
    einsetzen();
}

void Eingabesperre::beginne(const QKeyEvent &event)
{
    ++offen_;
    if (event.timestamp() == 0)
        return;
    letzterStempel_ = event.timestamp();
    letzterEingang_ = jetzt();
}

void Eingabesperre::beende()
{
    offen_ = std::max(offen_ - 1, 0);
    if (offen_ == 0 && letzterStempel_ != 0 && jetzt() - letzterEingang_ >= kEingefrorenMs)
        sperrenBis(stempelJetzt());
}

void Eingabesperre::abJetzt()
{
    sperrenBis(stempelJetzt());
}

void Eingabesperre::meldungErschienen()
{
    // Counted from the last stamped key, which the box usually answers to:
    // however late that key came to the program, the reaction time runs
    // from its stamp at the earliest.
    if (const quint64 stempel = stempelJetzt(); stempel != 0)
        sperrenBis(stempel + quint64(kReaktionMs));
}

bool Eingabesperre::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        const quint64 stempel = static_cast<QKeyEvent *>(event)->timestamp();
        if (stempel != 0 && stempel < schwelle_) {
            event->accept();
            return true;
        }
        // Every key of the run counts as the last one typed, whatever
        // widget takes it.
        if (stempel != 0 && event->type() != QEvent::ShortcutOverride) {
            letzterStempel_ = stempel;
            letzterEingang_ = jetzt();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyInput::handle(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    Eingabesperre &sperre = Eingabesperre::instanz();
    sperre.beginne(key);
    handleKey(key);
    sperre.beende();
    event->accept();
    return true;
}

void KeyInput::handleKey(const QKeyEvent &event)
{
    const int key = event.key();
    const int down = virtualKey(key);
    if (event.type() == QEvent::KeyRelease) {
        // X11 sends a release before every repeated press; Windows sends one
        // key-up at the end, and the latches rely on that.
        letHeldReleaseThrough();
        if (event.timestamp() != 0)
            heldRelease_ = HeldRelease{key, event.nativeScanCode(), event.timestamp(),
                                       !event.isAutoRepeat()};
        else if (!event.isAutoRepeat())
            receiver_.keyUp(down);
        return;
    }
    if (event.type() != QEvent::KeyPress)
        return;

    const bool paired = heldRelease_ && heldRelease_->key == key &&
                        heldRelease_->scanCode == event.nativeScanCode() &&
                        heldRelease_->timestamp == event.timestamp();
    if (paired)
        heldRelease_.reset();
    else
        letHeldReleaseThrough();
    repeating_ = paired || event.isAutoRepeat();

    Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);

    const QChar accent = accentOf(key);
    QString typed;
    const int control = controlCodeOf(key);
    if (accent.isNull()) {
        if (control >= 0)
            typed = QChar(control);
        else
            typed = event.text();
    }
    // Ctrl+Alt that produced a printable character is Alt Gr (Windows reports
    // Alt Gr that way): the key is a character key, not a Ctrl shortcut.
    const bool printable = !typed.isEmpty() && typed.front().unicode() >= 32;
    if (printable && modifiers.testFlags(Qt::ControlModifier | Qt::AltModifier))
        modifiers &= ~(Qt::ControlModifier | Qt::AltModifier);
    else if (printable && (modifiers & Qt::ControlModifier) && typed.size() == 1 &&
             typed.front().unicode() < 128 && typed.front().isLetter())
        // Windows types Ctrl+A as code 1, never as the letter.
        typed = QChar(typed.front().toUpper().unicode() - u'A' + 1);

    receiver_.keyDown(down, modifiers);

    if (!accent.isNull()) {
        if (pendingDead_.isNull()) {
            pendingDead_ = accent;
        } else {
            // A dead key after a dead key gives both accents.
            const QChar first = pendingDead_;
            pendingDead_ = QChar();
            press(first);
            press(accent);
        }
        return;
    }
    if (typed.isEmpty())
        return; // Shift, Ctrl, arrows: a waiting dead key keeps waiting

    qsizetype rest = 0;
    if (!pendingDead_.isNull()) {
        const QChar dead = pendingDead_;
        pendingDead_ = QChar();
        const QChar first = typed.front();
        rest = 1;
        if (first == u' ') {
            press(dead);
        } else if (const auto letter = composed(dead, first)) {
            press(*letter);
        } else {
            press(dead);
            press(first);
        }
    }
    for (qsizetype i = rest; i < typed.size(); ++i)
        press(typed.at(i));
}

void KeyInput::letHeldReleaseThrough()
{
    if (!heldRelease_)
        return;
    const HeldRelease release = *heldRelease_;
    heldRelease_.reset();
    if (release.real)
        receiver_.keyUp(virtualKey(release.key));
}

void KeyInput::press(QChar c)
{
    // A character outside the code page has no key-press code; Windows would
    // turn it into "?", which a typing exercise would judge as a real "?".
    if (const auto byte = cp1252::toByte(c))
        receiver_.keyPress(*byte);
}

int KeyInput::virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vk::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Alt;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return vk::CapsLock;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_AltGr:
    case Qt::Key_Mode_switch:
        return vk::AltGr;
    // Qt names the character a key gives with Shift or Alt Gr; Windows names
    // the key. These are the keys of the German layout.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_QuoteDbl:
    case Qt::Key_twosuperior:
        return '2';
    case Qt::Key_section:
    case Qt::Key_threesuperior:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_Ampersand:
        return '6';
    case Qt::Key_Slash:
    case Qt::Key_BraceLeft:
        return '7';
    case Qt::Key_ParenLeft:
    case Qt::Key_BracketLeft:
        return '8';
    case Qt::Key_ParenRight:
    case Qt::Key_BracketRight:
        return '9';
    case Qt::Key_Equal:
    case Qt::Key_BraceRight:
        return '0';
    case Qt::Key_At:
        return 'Q';
    case QtKeyEuro:
        return 'E';
    case Qt::Key_mu:
        return 'M';
    case Qt::Key_Udiaeresis:
        return 186;
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
    case Qt::Key_AsciiTilde:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Semicolon:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Colon:
        return 190;
    case Qt::Key_NumberSign:
    case Qt::Key_Apostrophe:
        return 191;
    case Qt::Key_Odiaeresis:
        return 192;
    case Qt::Key_ssharp:
    case Qt::Key_Question:
    case Qt::Key_Backslash:
        return 219;
    case Qt::Key_AsciiCircum:
    case Qt::Key_degree:
    case Qt::Key_Dead_Circumflex:
        return vk::Circumflex;
    case Qt::Key_acute:
    case Qt::Key_QuoteLeft:
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
        return vk::Acute;
    case Qt::Key_Adiaeresis:
        return 222;
    case Qt::Key_Less:
    case Qt::Key_Greater:
    case Qt::Key_Bar:
        return 226;
    default:
        return 0;
    }
}

} // namespace tpx
