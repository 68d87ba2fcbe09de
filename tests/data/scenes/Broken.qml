import QtQuick

Item {
    NoSuchControl {}
}
