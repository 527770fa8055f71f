#pragma once

#include <QColor>
#include <QString>

namespace tpx {

// The frame's group bar `LblKlasse`: the chosen group, or a warning that none
// is chosen, blinking at each tick of the frame's 300 ms timer. The two
// states are told apart only by the caption, compared exactly.
class GroupBar final {
  public:
    // " keine Gruppe ausgewählt... "
    static QString keineGruppeText();
    // " " & AktuelleGruppe & " ", the group's trailing "/" included.
    static QString gruppeText(const QString &aktuelleGruppe);

    const QString &caption() const { return caption_; }
    void setCaption(const QString &caption) { caption_ = caption; }
    bool keineGruppe() const { return caption_ == keineGruppeText(); }

    // Timer1_Timer: the text shows for one tick and vanishes for the next,
    // red on red without a group, white on white with one.
    void tick();

    // Invalid until the first tick: the system's text colour.
    const QColor &textColour() const { return text_; }
    const QColor &background() const { return background_; }

  private:
    QString caption_ = keineGruppeText();
    QColor text_;
    QColor background_{255, 0, 0};
};

} // namespace tpx
