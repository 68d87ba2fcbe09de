<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppWindow</name>
    <message>
        <location filename="../shell/AppWindow.qml" line="15"/>
        <source>Zelvo</source>
        <translation>Zelvo</translation>
    </message>
    <message>
        <location filename="../shell/AppWindow.qml" line="34"/>
        <source>Zelvo is listening to the home&apos;s sensors</source>
        <translation>Zelvo is listening to the home&apos;s sensors</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <location filename="../scenes/Monitor.qml" line="317"/>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="321"/>
        <source>0 °C</source>
        <translation>0 °C</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="324"/>
        <source>Electricity</source>
        <translation>Electricity</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="328"/>
        <source>0 W</source>
        <translation>0 W</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="331"/>
        <source>Water</source>
        <translation>Water</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="335"/>
        <source>0 l/h</source>
        <translation>0 l/h</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="338"/>
        <source>Trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="342"/>
        <source>0 kg/d</source>
        <translation>0 kg/d</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="345"/>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <location filename="../scenes/Monitor.qml" line="349"/>
        <source>0 lx</source>
        <translation>0 lx</translation>
    </message>
</context>
</TS>
