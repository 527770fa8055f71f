#include "shell/teachercodepanel.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "forms/keyfilter.h"
#include "forms/picturebuttonwidget.h"
#include "forms/sounds.h"
#include "platform/klangspielen.h"
#include "records/teachercode.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tpx {

namespace {

// The box takes four characters by typing; the digit buttons append beyond
// that, so the limit lives in the key filter rather than in maxLength (which
// would also cut what the buttons set).
constexpr int codeLaenge = Codelaenge;

const QColor grau(192, 192, 192);

void klick()
{
    KlangSpielen(sounds::Knopf);
}

QLabel *hinweis(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(courierNew(12));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

TeacherCodePanel::TeacherCodePanel(QWidget *frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("frmPinInhalt"));
    setGeometry(frame->rect());

    hinweis(this,
            QStringLiteral("Geben Sie den Code für den Einstellungsodus ein und bestätigen Sie "
                           "anschließend Ihre Eingabe mit der Eingabe- bzw. Entertaste auf Ihrer "
                           "Tastatur!"),
            QRect(0, 49, 495, 59))
        ->setObjectName(QStringLiteral("Label5_0"));
    hinweis(this, QStringLiteral("(Im Auslieferungszustand lautet der Code \"9517\".)"),
            // Two pixels lower and taller than the design's 105 and 15, which
            // cut off the descenders of this line and the one above.
            QRect(0, 107, 497, 20))
        ->setObjectName(QStringLiteral("Label5_1"));

    auto *keypad = new QWidget(this);
    keypad->setObjectName(QStringLiteral("Frame1"));
    keypad->setGeometry(161, 128, 183, 169);
    QPalette grey = keypad->palette();
    grey.setColor(QPalette::Window, grau);
    grey.setColor(QPalette::Button, grau);
    grey.setColor(QPalette::ButtonText, Qt::black);
    keypad->setPalette(grey);
    keypad->setAutoFillBackground(true);

    text1_ = new QLineEdit(keypad);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(7, 14, 169, 27);
    text1_->setFont(courierNew(21.75));
    text1_->setAlignment(Qt::AlignCenter);
    text1_->setEchoMode(QLineEdit::Password);
    // Stars, whatever the style's own mask character is.
    text1_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Digits only, four by typing. Installed after it, the panel's own
    // filter sees Enter first.
    new KeyFilter(text1_, KeyFilter::Ziffern, codeLaenge);
    text1_->installEventFilter(this);

    const QFont knopfSchrift = courierNew(14.25, true);
    const auto knopf = [&](const QString &caption, const QString &name, int row, int column) {
        auto *button = new QPushButton(caption, keypad);
        button->setObjectName(name);
        button->setGeometry(7 + 56 * column, 49 + 28 * row, 57, 29);
        button->setFont(knopfSchrift);
        button->setCursor(Qt::PointingHandCursor);
        // The focus stays in the box, where Enter checks the code.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    // Rows "7 8 9", "4 5 6", "1 2 3", "Entf 0 OK".
    for (int i = 1; i <= 9; ++i) {
        const int row = 2 - (i - 1) / 3;
        const int column = (i - 1) % 3;
        cmdPinZahl_[static_cast<std::size_t>(i)] =
            knopf(QString::number(i), QStringLiteral("cmdPinZahl%1").arg(i), row, column);
    }
    cmdPinZahl_[0] = knopf(QStringLiteral("0"), QStringLiteral("cmdPinZahl0"), 3, 1);
    cmdPiZurueck_ = knopf(QStringLiteral("Entf"), QStringLiteral("cmdPiZurück"), 3, 0);
    cmdPinOk_ = knopf(QStringLiteral("OK"), QStringLiteral("cmdPinOk"), 3, 2);

    for (int i = 0; i <= 9; ++i) {
        connect(cmdPinZahl(i), &QPushButton::clicked, this, [this, i] { zifferGeklickt(i); });
    }
    connect(cmdPiZurueck_, &QPushButton::clicked, this, [this] {
        klick();
        text1_->clear();
        fokusAnsEnde();
    });
    connect(cmdPinOk_, &QPushButton::clicked, this, [this] { emit pruefenVerlangt(true); });

    command1_ = new PictureButtonWidget(art::knopfZurueck, QString(), this);
    command1_->setObjectName(QStringLiteral("command1"));
    command1_->setGeometry(427, 231, 60, 60);
    connect(command1_, &PictureButtonWidget::clicked, this, &TeacherCodePanel::schliessenGeklickt);
}

void TeacherCodePanel::leeren()
{
    text1_->clear();
    text1_->setFocus();
}

void TeacherCodePanel::zifferGeklickt(int i)
{
    klick();
    // No length check here: a fifth digit goes in and makes the code wrong.
    text1_->setText(text1_->text() + QString::number(i));
    fokusAnsEnde();
}

void TeacherCodePanel::fokusAnsEnde()
{
    text1_->setFocus();
    text1_->setCursorPosition(qMin(codeLaenge, int(text1_->text().size())));
}

bool TeacherCodePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit pruefenVerlangt(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tpx
