pragma Singleton
import QtQuick

// The one palette, type scale and shape of every screen: warm light cards on the monitor's
// backdrop, dark ink readable across a room. Screens read these; nothing repeats a colour or a size.
QtObject {
    // Sizes are given for a 480 px high screen; a screen multiplies them by its own `u`
    // (height / 480) once, so 800x480 and 1280x800 look alike.
    readonly property real baseHeight: 480
    // Where pictures and sounds are: `Theme.assets + "icons/back.png"`.
    readonly property string assets: "qrc:/qt/qml/Zelvo/assets/"

    // ---- Colours
    readonly property color ink: "#2e2014"           // body text and values
    readonly property color inkSoft: "#5a4330"       // captions, units, ages
    readonly property color inkFaint: "#8a7660"      // disabled text, stale values
    readonly property color inkOnDark: "#ffffff"     // text on coloured buttons
    readonly property color page: "#f6ead8"          // a screen's own background
    readonly property color card: "#f2ffffff"        // cards on the backdrop
    readonly property color cardSolid: "#fffaf3"     // cards on the page
    readonly property color cardEdge: "#e8d3b6"
    readonly property color cardPressed: "#e3cdb0"
    readonly property color well: "#f3e6d4"          // bar troughs, inset fields
    readonly property color link: "#1d5fa0"          // 5.9:1 on cardSolid
    readonly property color accent: "#ffd54f"        // the round screen buttons
    readonly property color action: "#3f7a4c"        // confirm, start
    readonly property color actionPressed: "#2f5c39"
    readonly property color danger: "#b3261e"        // remove, warnings of harm
    readonly property color dangerPressed: "#8c1d17"
    readonly property color warning: "#8a5a00"
    readonly property color good: "#2e7d32"
    readonly property color disabled: "#cfc4b6"
    readonly property color scrim: "#99000000"

    // Each measurement keeps its colour on every screen.
    readonly property color temperature: "#f08a5d"
    readonly property color energy: "#f2b134"
    readonly property color water: "#4fa3e0"
    readonly property color trash: "#7cb86a"
    readonly property color brightness: "#b58be0"

    // ---- Type scale (px at a 480 px high screen)
    readonly property real fontHuge: 48      // the clock
    readonly property real fontValue: 32     // a bar's value
    readonly property real fontTitle: 28     // a screen's title
    readonly property real fontHeading: 22   // a card's heading
    readonly property real fontBody: 20      // running text, buttons
    readonly property real fontCaption: 17   // captions and units; the smallest text there is

    // ---- Shape
    readonly property real radius: 16
    readonly property real radiusSmall: 10
    readonly property real margin: 12
    readonly property real spacing: 8
    readonly property real touchTarget: 56   // at least 48 px on every supported screen
    readonly property real edge: 2

    function measurementColor(type) {
        switch (type) {
        case "temperature": return temperature
        case "energy": return energy
        case "water": return water
        case "trash": return trash
        case "brightness": return brightness
        }
        return inkSoft
    }

    // ---- The monitor, the quiz and the charts
    readonly property color cardPlate: "#e6ffffff"    // round plates and the bars' card
    readonly property color cardPanel: "#f7ffffff"    // a panel over the mascot
    readonly property color waterBody: "#2a72b8"      // the water below the waves' strip
    readonly property color nightVeilTop: "#e6050b1e"
    readonly property color nightVeilBottom: "#d90a1430"
    readonly property color nightInk: "#7f8fb8"       // the one text on the night veil
    readonly property real fontValueMin: 28   // a value shrinks no further for a long unit
    readonly property color quizPageBottom: "#dcefe4"
    readonly property color quizAnswerEdge: "#e2b65c"
    readonly property color quizBadge: "#f0a830"
    readonly property color quizSync: "#bfe6c9"
    readonly property real fontQuizAnswer: 26
    // A chart's line per measurement: the measurement's colour, dark enough on a white card.
    readonly property color lineTemperature: "#d9663a"
    readonly property color lineEnergy: "#c98a12"
    readonly property color lineWater: "#2f84c4"
    readonly property color lineTrash: "#4f9a3e"
    readonly property color lineBrightness: "#8a5cc4"
    readonly property color levelCold: "#4fa3e0"
    readonly property color levelHot: "#e0604f"
    // The play screen, the lock and the window behind every screen.
    readonly property color cardSoft: "#ccffffff"
    readonly property color playSlot: "#55ffffff"
    readonly property color playSlotEdge: "#d9c2a3"
    readonly property color recordCard: "#fff1b8"
    readonly property color recordEdge: "#e2b93b"
    readonly property color wellPlayedCard: "#e4f4d9"
    readonly property color lockShade: "#8c2e3342"   // dark, not pale: "not yet", not "disabled"
    readonly property color windowBackground: "#fdf6ec"
    readonly property color usedShade: "#000000"     // over a game already played, half strength
    readonly property real fontPlayTime: 24
    readonly property real fontScore: 40

    // ---- Settings screens and the shared controls
    readonly property color linkPressed: "#123d68"   // 9.6:1 on cardSolid
    readonly property color plain: "#e9dcc8"          // a button that neither confirms nor harms
    readonly property color plainPressed: "#d8c6ab"
    readonly property color selected: "#dcebd9"       // a chosen list item or option
    readonly property color selectedEdge: "#3f7a4c"
    readonly property color field: "#ffffff"          // a text field's inside
    readonly property color scrollHint: "#8a7660"
    readonly property string fontMono: "monospace"
    readonly property real fontStep: 30      // the − and + of a spin box
    readonly property real stateIcon: 36     // a sensor's health icon in its list
    readonly property real scrollHintWidth: 6
}
