// Spanish tooltip texts; labels without a translation are null and show in English.
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
const LabelTable kSpanishTexts{
    /* 0 */ "Presiona: activa la banda seleccionada.",
    /* 1 */ "Presiona: escucha en solo el audio procesado por esta banda.",
    /* 2 */
    "Selecciona el tipo de filtro de esta banda: Peak (campana), Low Shelf (shelving de graves), "
    "High Shelf (shelving de agudos), Low Pass (paso bajo), High Pass (paso alto).",
    /* 3 */ "Ajusta la pendiente del filtro. Los valores más altos crean curvas más pronunciadas.",
    /* 4 */
    "Elige el modo estéreo de esta banda: Stereo (estéreo), Left (izquierdo), Right (derecho), Mid "
    "(centro), Side (laterales).",
    /* 5 */ "Ajusta la frecuencia central de esta banda.",
    /* 6 */ "Ajusta la ganancia de esta banda.",
    /* 7 */ nullptr,
    /* 8 */ "Ajusta el factor Q de esta banda.",
    /* 9 */ nullptr,
    /* 10 */ "Cambia de banda con las flechas izquierda/derecha.",
    /* 11 */ "Presiona: activa el procesamiento dinámico de esta banda.",
    /* 12 */ "Mantén presionado: activa el umbral automático. Suelta: aplica el umbral aprendido.",
    /* 13 */ "Restablece los valores predeterminados de esta banda.",
    /* 14 */ "Presiona: omite (bypass) el procesamiento dinámico de esta banda.",
    /* 15 */ "Presiona: escucha en solo la entrada de side-chain de esta banda.",
    /* 16 */ "Presiona: activa el umbral relativo para el procesamiento dinámico.",
    /* 17 */ "Presiona: intercambia el modo estéreo de la side-chain.",
    /* 18 */ "Ajusta el umbral dinámico de esta banda.",
    /* 19 */
    "Ajusta el ancho de rodilla (knee) del procesamiento dinámico. El ancho real es valor × 60 dB.",
    /* 20 */ "Ajusta el tiempo de ataque del procesamiento dinámico.",
    /* 21 */ "Ajusta el tiempo de liberación (release) del procesamiento dinámico.",
    /* 22 */ "Ajusta la frecuencia central del filtro pasa banda de la side-chain.",
    /* 23 */ "Ajusta la Q del filtro pasa banda de la side-chain.",
    /* 24 */ "Presiona: utiliza la side-chain externa.",
    /* 25 */
    "Presiona: activa la compensación estática de ganancia (SGC). SGC estima la ganancia, pero no "
    "afecta a la dinámica.",
    /* 26 */ "Presiona: omite (bypass) todo el plugin.",
    /* 27 */ "Escala todos los parámetros de ganancia.",
    /* 28 */ "Presiona: invierte la fase de la señal de salida.",
    /* 29 */
    "Presiona: activa la compensación automática de ganancia (AGC). AGC es precisa, pero afecta a "
    "la dinámica.",
    /* 30 */
    "Mantén presionado: mide la sonoridad de entrada y salida. Suelta: actualiza la ganancia de "
    "salida.",
    /* 31 */ "Ajusta la ganancia de salida.",
    /* 32 */ nullptr,
    /* 33 */ "Ajusta el modo del analizador de espectro de entrada. FRZ congela la visualización.",
    /* 34 */ "Ajusta el modo del analizador de espectro de salida. FRZ congela la visualización.",
    /* 35 */
    "Ajusta el modo del analizador de espectro de la side-chain. FRZ congela la visualización.",
    /* 36 */ "Ajusta la velocidad de caída del analizador de espectro.",
    /* 37 */ "Ajusta la inclinación del analizador de espectro. No afecta al audio.",
    /* 38 */ "Ajusta el tiempo de anticipación (lookahead) de la side-chain (añade latencia).",
    /* 39 */ "Ajusta la duración RMS. Un RMS más largo suaviza el ataque y la liberación.",
    /* 40 */ "Ajusta la suavidad de la liberación.",
    /* 41 */
    "Presiona: activa el modo de alta calidad. El procesamiento dinámico muestra a muestra reduce "
    "los artefactos.",
    /* 42 */ "Muestra u oculta la detección de colisiones.",
    /* 43 */ "Ajusta el área de la detección de colisiones.",
    /* 44 */ "Ajusta el brillo de la detección de colisiones.",
    /* 45 */ "Selecciona la estructura de filtros.",
    /* 46 */
    "Presiona: activa el modo de latencia cero. Reduce la latencia, pero puede afectar a la "
    "dinámica.",
    /* 47 */
    "Selecciona la curva objetivo: Side (aprendida), Preset (archivo) o Flat (-4,5 dB/oct).",
    /* 48 */
    "Ajusta el peso del aprendizaje de la curva. Los valores más altos dan prioridad a las señales "
    "fuertes.",
    /* 49 */ "Haz clic: inicia el aprendizaje de la curva.",
    /* 50 */ "Haz clic: guarda la curva objetivo actual como preset.",
    /* 51 */ "Ajusta la suavidad de la curva de diferencia.",
    /* 52 */ "Ajusta la inclinación de la curva de diferencia.",
    /* 53 */
    "Selecciona el algoritmo de ajuste: LD (rápido), GN (recomendado), GN+ (lento, pendientes más "
    "pronunciadas).",
    /* 54 */ "Haz clic: inicia el ajuste de la curva.",
    /* 55 */
    "Ajusta el número de bandas para el ajuste de la curva. El modelo sugiere el valor óptimo.",
    /* 56 */
    "Selecciona la escala en dB de la respuesta de los filtros (izquierda) y de los analizadores "
    "(derecha).",
    /* 57 */
    "Abre el panel Equalizer Match.\nPasos:\n1. Selecciona la curva\n2. Aprende\n3. Ajusta\n4. "
    "Adapta (Fit)",
    /* 58 */
    "Estructura de ecualizador estándar. Respuesta de tipo analógico. Buena para modulación.",
    /* 59 */
    "Estructura de crossover estándar. Mayor desplazamiento de fase. Buena para modulación rápida.",
    /* 60 */
    "Filtros peak/shelf en paralelo. La respuesta difiere de la mostrada. Buena para modulación.",
    /* 61 */ "Fase mínima con correcciones. Respuesta de tipo analógico. No apta para modulación.",
    /* 62 */
    "Fase mínima con correcciones. Magnitud analógica, menos desplazamiento de fase en agudos. No "
    "apta para modulación.",
    /* 63 */ "Magnitud analógica, fase cero. No apta para modulación. Dinámica desactivada.",
    /* 64 */ "Doble clic: abre la Configuración de la Interfaz de Usuario (UI Settings).",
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
