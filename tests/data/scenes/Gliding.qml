import QtQuick
import Zelvo

// A screen with a per-frame logic component, to see it leave the frames when replaced.
Item {
    objectName: "gliding"
    DataBar {
        objectName: "bar"
        data_store: DataStore
        frame_loop: FrameLoop
        datastore_type: "temperature"
        label_text: "0 °C"
    }
}
