// Italian tooltip texts; labels without a translation are null and show in English.
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
// The entries fill the table by position, 0 through 78, and the numbered comments only mirror each
// entry's index, so an entry that is inserted or dropped moves every later text onto another
// label. The null entries sit at the same positions as in the German table: 7, 9, 32 and 65
// through 78. Entry 57 holds newline characters that split it into numbered steps.
const LabelTable kItalianTexts{
    /* 0 */ "Premi: attiva la banda selezionata.",
    /* 1 */ "Premi: ascolta in solo l'audio elaborato da questa banda.",
    /* 2 */
    "Seleziona il tipo di filtro per questa banda: Peak (a campana), Low Shelf (shelving sui "
    "bassi), High Shelf (shelving sugli alti), Low Pass (passa-basso), High Pass (passa-alto).",
    /* 3 */ "Imposta la pendenza del filtro. Valori più alti creano curve più ripide.",
    /* 4 */
    "Scegli la modalità stereo per questa banda: Stereo, Left (sinistro), Right (destro), Mid "
    "(centrale), Side (laterale).",
    /* 5 */ "Regola la frequenza centrale della banda di frequenza selezionata.",
    /* 6 */ "Regola il guadagno di questa banda.",
    /* 7 */ nullptr,
    /* 8 */ "Regola il fattore Q di questa banda.",
    /* 9 */ nullptr,
    /* 10 */ "Passa da una banda all'altra con le frecce sinistra/destra.",
    /* 11 */ "Premi: attiva l'elaborazione dinamica per questa banda.",
    /* 12 */ "Tieni premuto: attiva la soglia automatica. Rilascia: applica la soglia appresa.",
    /* 13 */ "Riporta questa banda alle impostazioni predefinite.",
    /* 14 */ "Premi: bypassa l'elaborazione dinamica di questa banda.",
    /* 15 */ "Premi: ascolta in solo l'ingresso side-chain di questa banda.",
    /* 16 */ "Premi: attiva la soglia relativa per l'elaborazione dinamica.",
    /* 17 */ "Premi: scambia la modalità stereo della side-chain.",
    /* 18 */ "Imposta la soglia dinamica di questa banda.",
    /* 19 */
    "Regola l'ampiezza del ginocchio (knee) dell'elaborazione dinamica. L'ampiezza effettiva è "
    "valore × 60 dB.",
    /* 20 */ "Imposta il tempo di attacco dell'elaborazione dinamica.",
    /* 21 */ "Imposta il tempo di rilascio dell'elaborazione dinamica.",
    /* 22 */ "Imposta la frequenza centrale del filtro passa-banda della side-chain.",
    /* 23 */ "Regola il Q del filtro passa-banda della side-chain.",
    /* 24 */ "Premi: utilizza la side-chain esterna.",
    /* 25 */
    "Premi: attiva la compensazione statica del guadagno (SGC). SGC stima il guadagno ma non "
    "influisce sulla dinamica.",
    /* 26 */ "Premi: bypassa l'intero plugin.",
    /* 27 */ "Scala tutti i parametri di guadagno.",
    /* 28 */ "Premi: inverti la fase del segnale in uscita.",
    /* 29 */
    "Premi: attiva la compensazione automatica del guadagno (AGC). AGC è precisa ma influisce "
    "sulla dinamica.",
    /* 30 */
    "Tieni premuto: misura la loudness in ingresso e in uscita. Rilascia: aggiorna il guadagno di "
    "uscita.",
    /* 31 */ "Imposta il guadagno di uscita.",
    /* 32 */ nullptr,
    /* 33 */
    "Imposta la modalità dell'analizzatore di spettro in ingresso. FRZ congela la visualizzazione.",
    /* 34 */
    "Imposta la modalità dell'analizzatore di spettro in uscita. FRZ congela la visualizzazione.",
    /* 35 */
    "Imposta la modalità dell'analizzatore di spettro della side-chain. FRZ congela la "
    "visualizzazione.",
    /* 36 */ "Regola la velocità di decadimento dell'analizzatore di spettro.",
    /* 37 */ "Imposta la pendenza dell'analizzatore di spettro. Non influisce sull'audio.",
    /* 38 */ "Imposta il tempo di lookahead della side-chain (aggiunge latenza).",
    /* 39 */ "Imposta la durata RMS. Un RMS più lungo ammorbidisce attacco e rilascio.",
    /* 40 */ "Regola la morbidezza del rilascio.",
    /* 41 */
    "Premi: attiva la modalità alta qualità. L'elaborazione dinamica campione per campione riduce "
    "gli artefatti.",
    /* 42 */ "Mostra o nascondi il rilevamento delle collisioni.",
    /* 43 */ "Imposta l'area del rilevamento delle collisioni.",
    /* 44 */ "Regola la luminosità del rilevamento delle collisioni.",
    /* 45 */ "Seleziona la struttura dei filtri.",
    /* 46 */
    "Premi: attiva la modalità a latenza zero. Riduce la latenza ma può influire sulla dinamica.",
    /* 47 */
    "Seleziona la curva di riferimento: Side (appresa), Preset (da file) o Flat (-4,5 dB/ott).",
    /* 48 */
    "Imposta il peso dell'apprendimento della curva. Valori più alti privilegiano i segnali forti.",
    /* 49 */ "Clicca: avvia l'apprendimento della curva.",
    /* 50 */ "Clicca: salva la curva di riferimento attuale come preset.",
    /* 51 */ "Regola la morbidezza della curva delle differenze.",
    /* 52 */ "Imposta la pendenza della curva delle differenze.",
    /* 53 */
    "Seleziona l'algoritmo di fitting: LD (veloce), GN (consigliato), GN+ (lento, pendenze più "
    "ripide).",
    /* 54 */ "Clicca: avvia il fitting della curva.",
    /* 55 */
    "Imposta il numero di bande per il fitting della curva. Il modello suggerisce il valore "
    "ottimale.",
    /* 56 */
    "Seleziona la scala in dB per la risposta dei filtri (sinistra) e per gli analizzatori "
    "(destra).",
    /* 57 */
    "Apri il pannello Equalizer Match.\nPassaggi:\n1. Seleziona la curva\n2. Apprendi\n3. "
    "Regola\n4. Esegui il fitting",
    /* 58 */
    "Struttura di equalizzazione standard. Risposta di tipo analogico. Adatta alla modulazione.",
    /* 59 */
    "Struttura crossover standard. Maggiore rotazione di fase. Adatta alla modulazione veloce.",
    /* 60 */
    "Filtri peak/shelf in parallelo. La risposta differisce da quella visualizzata. Adatta alla "
    "modulazione.",
    /* 61 */ "Fase minima con correzioni. Risposta di tipo analogico. Non adatta alla modulazione.",
    /* 62 */
    "Fase minima con correzioni. Ampiezza di tipo analogico, minore rotazione di fase sugli alti. "
    "Non adatta alla modulazione.",
    /* 63 */
    "Ampiezza di tipo analogico, fase zero. Non adatta alla modulazione. Dinamica disattivata.",
    /* 64 */ "Doppio clic: apri le impostazioni dell'interfaccia utente (UI Settings).",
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
