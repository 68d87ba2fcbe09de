import QtQuick
import Zelvo

// The history of one measurement: the kinds down the left, the spans along the top, and the
// chart of the chosen span below them.
Item {
    id: charts
    objectName: "Charts"
    width: 800
    height: 480
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("History")

    // Everything is sized from the height, so 800x480 and 1280x800 look alike.
    readonly property real u: height / 480
    readonly property real margin: 12 * u

    readonly property var kinds: [
        // Use is drawn as a rate in the monitor bar's unit; temperature and light as means.
        { type: "temperature", text: qsTr("Temperature"), unit: qsTr("°C"), color: Theme.lineTemperature },
        { type: "energy", text: qsTr("Electricity"), unit: qsTr("W"), color: Theme.lineEnergy },
        { type: "water", text: qsTr("Water"), unit: qsTr("l/h"), color: Theme.lineWater },
        { type: "trash", text: qsTr("Trash"), unit: qsTr("kg/d"), color: Theme.lineTrash },
        { type: "brightness", text: qsTr("Light"), unit: qsTr("lx"), color: Theme.lineBrightness }
    ]
    readonly property var spans: [
        { hours: 6, text: qsTr("6 h"), long: qsTr("the last 6 hours") },
        { hours: 24, text: qsTr("24 h"), long: qsTr("the last 24 hours") },
        { hours: 72, text: qsTr("3 days"), long: qsTr("the last 3 days") },
        { hours: 168, text: qsTr("Week"), long: qsTr("the last week") },
        { hours: 720, text: qsTr("30 days"), long: qsTr("the last 30 days") }
    ]
    readonly property var kind: kinds.find(k => k.type === logic.datatype) || kinds[0]
    readonly property var span: spans.find(s => s.hours === logic.dataspan_hours) || null
    // What the chart shows, in one sentence for a screen reader.
    readonly property string summary: !span ? title.text
        : logic.highest_text === "" ? qsTr("%1: no readings").arg(title.text)
        : qsTr("%1: %2 to %3").arg(title.text).arg(logic.lowest_text).arg(logic.highest_text)

    // The type's thresholds as the chart's dashed levels.
    function levelsOf(thresholds: var): var {
        let levels = []
        for (let i = 0; i < thresholds.length; ++i) {
            const cold = thresholds[i].name === "cold_th"
            levels.push({ value: thresholds[i].value, color: cold ? Theme.levelCold : Theme.levelHot,
                          text: cold ? qsTr("cold") : qsTr("hot") })
        }
        return levels
    }
    // Each entry of a chart's list, turned by `place(entry, index)`.
    function placed(list: var, place: var): var {
        let out = []
        for (let i = 0; i < list.length; ++i)
            out.push(place(list[i], i))
        return out
    }
    function longestLine(ticks: var): string {
        let longest = ""
        for (let i = 0; i < ticks.length; ++i) {
            const lines = String(ticks[i].text).split("\n")
            for (let j = 0; j < lines.length; ++j)
                if (lines[j].length > longest.length)
                    longest = lines[j]
        }
        return longest
    }

    DataCharts {
        id: logic
        objectName: "DataCharts"
        data_store: DataStore
        frame_loop: FrameLoop
        clock: Clock
        request: Navigation.charts_request
        chart: historyChart
        datatype: "temperature"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    // A round light plate behind the back button's icon.
    component Plate: Rectangle {
        required property real u
        z: -1
        anchors.fill: parent
        radius: width / 2
        color: Theme.cardPlate
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * u)
    }

    // A pill that can be chosen; the chosen one is filled.
    component Choice: Rectangle {
        id: choice
        required property real u
        required property string label
        required property color tint
        required property bool chosen
        signal chosenByUser()

        height: 52 * u
        radius: height / 2
        color: chosen ? tint : Theme.cardSolid
        border.color: chosen ? tint : Theme.cardPressed
        border.width: Math.max(1, 1.5 * u)
        Accessible.role: Accessible.RadioButton
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: chosen
        Accessible.onPressAction: choice.chosenByUser()
        Accessible.onToggleAction: choice.chosenByUser()

        Text {
            anchors.centerIn: parent
            width: parent.width - 16 * choice.u
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: choice.label
            font.pixelSize: Theme.fontBody * choice.u
            font.bold: choice.chosen
            color: choice.chosen ? Theme.inkOnDark : Theme.ink
        }
        MouseArea {
            anchors.fill: parent
            onClicked: choice.chosenByUser()
        }
    }

    // ---- Left: the way back and the kinds.
    Column {
        id: side
        x: charts.margin
        y: charts.margin
        width: 168 * charts.u
        spacing: 8 * charts.u

        SceneButton {
            objectName: "BackButton"
            width: 64 * charts.u
            height: width
            icon_size: 40 * charts.u
            target: "Monitor"
            icon: Theme.assets + "icons/back.png"
            accessible_name: qsTr("Back")
            Plate { u: charts.u }
        }

        Item { width: 1; height: 4 * charts.u }

        Choice {
            objectName: "Type_temperature"
            width: side.width
            u: charts.u
            label: charts.kinds[0].text
            tint: charts.kinds[0].color
            chosen: logic.datatype === "temperature"
            onChosenByUser: logic.datatype = "temperature"
        }
        Choice {
            objectName: "Type_energy"
            width: side.width
            u: charts.u
            label: charts.kinds[1].text
            tint: charts.kinds[1].color
            chosen: logic.datatype === "energy"
            onChosenByUser: logic.datatype = "energy"
        }
        Choice {
            objectName: "Type_water"
            width: side.width
            u: charts.u
            label: charts.kinds[2].text
            tint: charts.kinds[2].color
            chosen: logic.datatype === "water"
            onChosenByUser: logic.datatype = "water"
        }
        Choice {
            objectName: "Type_trash"
            width: side.width
            u: charts.u
            label: charts.kinds[3].text
            tint: charts.kinds[3].color
            chosen: logic.datatype === "trash"
            onChosenByUser: logic.datatype = "trash"
        }
        Choice {
            objectName: "Type_brightness"
            width: side.width
            u: charts.u
            label: charts.kinds[4].text
            tint: charts.kinds[4].color
            chosen: logic.datatype === "brightness"
            onChosenByUser: logic.datatype = "brightness"
        }
    }

    // ---- Top: the spans.
    Row {
        id: spanRow
        objectName: "SpanOptions"
        anchors.left: side.right
        anchors.leftMargin: charts.margin
        anchors.right: parent.right
        anchors.rightMargin: charts.margin
        y: charts.margin + 6 * charts.u
        spacing: 8 * charts.u
        readonly property real chipWidth: (width - 4 * spacing) / 5

        Choice {
            objectName: "Span_6"
            width: spanRow.chipWidth
            u: charts.u
            label: charts.spans[0].text
            tint: Theme.inkSoft
            chosen: logic.dataspan_hours === 6
            onChosenByUser: logic._on_SpanOptions_item_selected(6)
        }
        Choice {
            objectName: "Span_24"
            width: spanRow.chipWidth
            u: charts.u
            label: charts.spans[1].text
            tint: Theme.inkSoft
            chosen: logic.dataspan_hours === 24
            onChosenByUser: logic._on_SpanOptions_item_selected(24)
        }
        Choice {
            objectName: "Span_72"
            width: spanRow.chipWidth
            u: charts.u
            label: charts.spans[2].text
            tint: Theme.inkSoft
            chosen: logic.dataspan_hours === 72
            onChosenByUser: logic._on_SpanOptions_item_selected(72)
        }
        Choice {
            objectName: "Span_168"
            width: spanRow.chipWidth
            u: charts.u
            label: charts.spans[3].text
            tint: Theme.inkSoft
            chosen: logic.dataspan_hours === 168
            onChosenByUser: logic._on_SpanOptions_item_selected(168)
        }
        Choice {
            objectName: "Span_720"
            width: spanRow.chipWidth
            u: charts.u
            label: charts.spans[4].text
            tint: Theme.inkSoft
            chosen: logic.dataspan_hours === 720
            onChosenByUser: logic._on_SpanOptions_item_selected(720)
        }
    }

    // ---- The chart, with its texts around it.
    Rectangle {
        id: card
        anchors.left: spanRow.left
        anchors.right: spanRow.right
        anchors.top: spanRow.bottom
        anchors.topMargin: charts.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: charts.margin
        radius: 18 * charts.u
        color: Theme.cardSolid
        border.color: Theme.cardEdge
        border.width: Math.max(1, 1.5 * charts.u)

        Text {
            id: title
            objectName: "ChartTitle"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: 18 * charts.u
            y: 10 * charts.u
            width: card.width - 36 * charts.u - (partialNote.visible ? partialNote.width + 12 * charts.u : 0)
            elide: Text.ElideRight
            text: charts.span ? qsTr("%1 over %2").arg(charts.kind.text).arg(charts.span.long)
                              : charts.kind.text
            font.pixelSize: Theme.fontHeading * charts.u
            font.bold: true
            color: Theme.ink
        }
        // The last step is the one under way: its dashes and hollow dot say so.
        Text {
            id: partialNote
            objectName: "PartialNote"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            visible: logic.dataspan_hours > 0 && !historyChart.empty
            anchors.right: parent.right
            anchors.rightMargin: 18 * charts.u
            anchors.baseline: title.baseline
            text: qsTr("dashed: so far")
            font.pixelSize: Theme.fontCaption * charts.u
            color: Theme.inkSoft
        }

        Chart {
            id: historyChart
            objectName: "Chart"
            anchors.left: parent.left
            anchors.leftMargin: 78 * charts.u
            anchors.top: title.bottom
            anchors.topMargin: 8 * charts.u
            anchors.right: parent.right
            anchors.rightMargin: 24 * charts.u
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 52 * charts.u
            axis_padding: Math.round(10 * charts.u)
            line_width: 3.5 * charts.u
            line_color: charts.kind.color
            background_color: Theme.cardSolid
            axis_color: Theme.inkFaint
            grid_color: Theme.well
            unit: charts.kind.unit
            levels: charts.levelsOf(logic.thresholds)
            Accessible.role: Accessible.Chart
            Accessible.name: charts.summary
        }

        // The texts around the chart, placed here: a delegate sees only its model entry.
        readonly property real tickSize: Theme.fontCaption * charts.u
        readonly property real labelSize: Theme.fontCaption * charts.u

        Repeater {
            model: charts.placed(historyChart.value_ticks, function (tick) {
                return { x: historyChart.x - 8 * charts.u, y: historyChart.y + tick.y,
                         text: tick.text, size: card.tickSize, shown: true }
            })
            delegate: Text {
                required property var modelData
                x: modelData.x - width
                y: modelData.y - height / 2
                text: modelData.text
                font.pixelSize: modelData.size
                color: Theme.inkSoft
            }
        }

        Repeater {
            model: charts.placed(historyChart.level_marks, function (mark) {
                return { x: historyChart.x + historyChart.axis_padding + 6 * charts.u,
                         y: historyChart.y + mark.y - 3 * charts.u, text: mark.text,
                         color: mark.color, size: card.labelSize, shown: true }
            })
            delegate: Rectangle {
                id: levelLabel
                required property var modelData
                objectName: "LevelLabel_" + modelData.text
                x: modelData.x
                y: modelData.y - height
                width: levelText.implicitWidth + modelData.size * 0.7
                height: levelText.implicitHeight + 2
                radius: height / 2
                color: Theme.cardPanel
                Text {
                    id: levelText
                    anchors.centerIn: parent
                    text: levelLabel.modelData.text
                    font.pixelSize: levelLabel.modelData.size
                    font.bold: true
                    color: levelLabel.modelData.color
                }
            }
        }

        // As many step labels as fit side by side: every `stride`th, from the first.
        TextMetrics {
            id: widest
            font.pixelSize: card.labelSize
            text: charts.longestLine(historyChart.time_ticks)
        }
        Item {
            id: timeAxis
            readonly property int count: historyChart.time_ticks.length
            readonly property real gap: count > 1
                ? (historyChart.width - 2 * historyChart.axis_padding) / (count - 1) : historyChart.width
            readonly property int stride: Math.max(1, Math.ceil((widest.advanceWidth + 14 * charts.u) / gap))
        }
        Repeater {
            model: charts.placed(historyChart.time_ticks, function (tick, index) {
                return { x: historyChart.x + tick.x,
                         y: historyChart.y + historyChart.height + 6 * charts.u, text: tick.text,
                         size: card.labelSize, shown: index % timeAxis.stride === 0 }
            })
            delegate: Text {
                required property var modelData
                required property int index
                objectName: "TimeLabel_" + index
                visible: modelData.shown
                x: modelData.x - width / 2
                y: modelData.y
                horizontalAlignment: Text.AlignHCenter
                text: modelData.text
                font.pixelSize: modelData.size
                lineHeight: 0.9
                color: Theme.inkSoft
            }
        }

        Text {
            objectName: "EmptyText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.centerIn: historyChart
            width: historyChart.width - 40 * charts.u
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            visible: logic.dataspan_hours === 0 || historyChart.empty
            text: logic.dataspan_hours === 0 ? qsTr("Choose a span above to see how it went.")
                                             : qsTr("No readings of this kind in this span yet.")
            font.pixelSize: Theme.fontHeading * charts.u
            color: Theme.inkSoft
        }
    }
}
