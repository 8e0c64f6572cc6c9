// German tooltip texts; labels without a translation are null and show in English.
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
// The braced entries fill the table by position, 0 through 78, so the numbered comments only
// mirror each entry's index. Inserting or dropping one entry shifts every later text onto the
// wrong label. Entries 7, 9, 32 and 65 through 78 are null. Entry 57 holds newline characters that
// split it into numbered steps.
const LabelTable kGermanTexts{
    /* 0 */ "Drücken: Schalte das ausgewählte Band ein.",
    /* 1 */ "Drücken: Hören Sie das von diesem Band bearbeitete Signal solo ab.",
    /* 2 */
    "Wählen Sie den Filtertyp dieses Bandes: Peak (Glocke), Low Shelf (Kuhschwanz Bässe), High "
    "Shelf (Kuhschwanz Höhen), Low Pass (Tiefpass), High Pass (Hochpass).",
    /* 3 */
    "Stellen Sie die Flankensteilheit des Filters ein. Höhere Werte ergeben steilere Kurven.",
    /* 4 */
    "Wählen Sie den Stereomodus dieses Bandes: Stereo, Left (links), Right (rechts), Mid (Mitte), "
    "Side (Seite).",
    /* 5 */ "Stellen Sie die Mittenfrequenz dieses Bandes ein.",
    /* 6 */ "Stellen Sie die Verstärkung (Gain) dieses Bandes ein.",
    /* 7 */ nullptr,
    /* 8 */ "Stellen Sie den Q-Faktor dieses Bandes ein.",
    /* 9 */ nullptr,
    /* 10 */ "Wechseln Sie das Band mit den Pfeilen links/rechts.",
    /* 11 */ "Drücken: Aktivieren Sie die Dynamikbearbeitung für dieses Band.",
    /* 12 */
    "Gedrückt halten: Aktivieren Sie den automatischen Threshold. Loslassen: Der gelernte "
    "Threshold wird übernommen.",
    /* 13 */ "Setzen Sie dieses Band auf die Standardeinstellungen zurück.",
    /* 14 */ "Drücken: Umgehen Sie die Dynamikbearbeitung dieses Bandes (Bypass).",
    /* 15 */ "Drücken: Hören Sie den Side-Chain-Eingang dieses Bandes solo ab.",
    /* 16 */ "Drücken: Aktivieren Sie den relativen Threshold für die Dynamikbearbeitung.",
    /* 17 */ "Drücken: Tauschen Sie den Stereomodus der Side-Chain.",
    /* 18 */ "Stellen Sie den dynamischen Threshold dieses Bandes ein.",
    /* 19 */
    "Stellen Sie die Knee-Breite der Dynamikbearbeitung ein. Die tatsächliche Breite ist Wert × 60 "
    "dB.",
    /* 20 */ "Stellen Sie die Attack-Zeit der Dynamikbearbeitung ein.",
    /* 21 */ "Stellen Sie die Release-Zeit der Dynamikbearbeitung ein.",
    /* 22 */ "Stellen Sie die Mittenfrequenz des Side-Chain-Bandpassfilters ein.",
    /* 23 */ "Stellen Sie die Güte (Q) des Side-Chain-Bandpassfilters ein.",
    /* 24 */ "Drücken: Verwenden Sie die externe Side-Chain.",
    /* 25 */
    "Drücken: Aktivieren Sie die statische Gain-Kompensation (SGC). SGC schätzt die Verstärkung, "
    "beeinflusst aber nicht die Dynamik.",
    /* 26 */ "Drücken: Schalten Sie das gesamte Plugin auf Bypass.",
    /* 27 */ "Skalieren Sie alle Gain-Parameter.",
    /* 28 */ "Drücken: Kehren Sie die Phase des Ausgangssignals um.",
    /* 29 */
    "Drücken: Aktivieren Sie die automatische Gain-Kompensation (AGC). AGC ist genau, beeinflusst "
    "aber die Dynamik.",
    /* 30 */
    "Gedrückt halten: Messen Sie die Lautheit am Ein- und Ausgang. Loslassen: Die "
    "Ausgangsverstärkung wird angepasst.",
    /* 31 */ "Stellen Sie die Ausgangsverstärkung ein.",
    /* 32 */ nullptr,
    /* 33 */
    "Stellen Sie den Modus des Eingangs-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 34 */
    "Stellen Sie den Modus des Ausgangs-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 35 */
    "Stellen Sie den Modus des Side-Chain-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 36 */ "Stellen Sie die Abklinggeschwindigkeit des Spektrumanalysators ein.",
    /* 37 */
    "Stellen Sie die Neigung des Spektrumanalysators ein. Das Audiosignal bleibt unverändert.",
    /* 38 */ "Stellen Sie die Lookahead-Zeit der Side-Chain ein (erhöht die Latenz).",
    /* 39 */ "Stellen Sie die RMS-Länge ein. Ein längeres RMS glättet Attack und Release.",
    /* 40 */ "Stellen Sie die Glättung des Release ein.",
    /* 41 */
    "Drücken: Aktivieren Sie den High-Quality-Modus. Dynamikbearbeitung pro Sample verringert "
    "Artefakte.",
    /* 42 */ "Blenden Sie die Kollisionserkennung ein oder aus.",
    /* 43 */ "Stellen Sie den Bereich der Kollisionserkennung ein.",
    /* 44 */ "Stellen Sie die Helligkeit der Kollisionserkennung ein.",
    /* 45 */ "Wählen Sie die Filterstruktur.",
    /* 46 */
    "Drücken: Aktivieren Sie den Zero-Latency-Modus. Verringert die Latenz, kann aber die Dynamik "
    "beeinflussen.",
    /* 47 */ "Wählen Sie die Zielkurve: Side (gelernt), Preset (Datei) oder Flat (-4,5 dB/Okt.).",
    /* 48 */
    "Stellen Sie die Gewichtung beim Lernen der Kurve ein. Höhere Werte betonen laute Signale.",
    /* 49 */ "Klicken: Starten Sie das Lernen der Kurve.",
    /* 50 */ "Klicken: Speichern Sie die aktuelle Zielkurve als Preset.",
    /* 51 */ "Stellen Sie die Glättung der Differenzkurve ein.",
    /* 52 */ "Stellen Sie die Neigung der Differenzkurve ein.",
    /* 53 */
    "Wählen Sie den Anpassungsalgorithmus: LD (schnell), GN (empfohlen), GN+ (langsam, steilere "
    "Flanken).",
    /* 54 */ "Klicken: Starten Sie die Kurvenanpassung.",
    /* 55 */
    "Stellen Sie die Anzahl der Bänder für die Kurvenanpassung ein. Das Modell schlägt einen "
    "optimalen Wert vor.",
    /* 56 */
    "Wählen Sie die dB-Skala für den Filterfrequenzgang (links) und die Analysatoren (rechts).",
    /* 57 */
    "Öffnen Sie das Equalizer-Match-Panel.\nSchritte:\n1. Kurve wählen\n2. Lernen\n3. Anpassen\n4. "
    "Fitten",
    /* 58 */ "Standard-Equalizer-Struktur. Analoger Frequenzgang. Gut für Modulation.",
    /* 59 */ "Standard-Frequenzweichen-Struktur. Mehr Phasendrehung. Gut für schnelle Modulation.",
    /* 60 */
    "Parallele Peak-/Shelf-Filter. Der Frequenzgang weicht von der Anzeige ab. Gut für Modulation.",
    /* 61 */ "Minimalphasig mit Korrekturen. Analoger Frequenzgang. Nicht für Modulation geeignet.",
    /* 62 */
    "Minimalphasig mit Korrekturen. Analoger Amplitudengang, weniger Phasendrehung in den Höhen. "
    "Nicht für Modulation geeignet.",
    /* 63 */
    "Analoger Amplitudengang, nullphasig. Nicht für Modulation geeignet. Dynamik deaktiviert.",
    /* 64 */ "Doppelklick: Öffnen Sie die UI-Einstellungen.",
    /* 65 */ nullptr,
    /* 66 */ nullptr,
    /* 67 */ nullptr,
    /* 68 */ nullptr,
    /* 69 */ nullptr,
    /* 70 */ nullptr,
    /* 71 */ nullptr,
    /* 72 */ nullptr,
    /* 73 */ nullptr,
    /* 74 */ nullptr,
    /* 75 */ nullptr,
    /* 76 */ nullptr,
    /* 77 */ nullptr,
    /* 78 */ nullptr,
};
} // namespace qvgui::multilingual
