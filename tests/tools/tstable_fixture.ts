<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Files</name>
    <message>
        <location filename="../src/model/Files.cpp" line="12"/>
        <source>ファイル &quot;%1&quot; を開けません: %2</source>
        <translation>Cannot open “%1”: %2</translation>
    </message>
    <!-- a comment of the file, not of a message -->
    <message>
        <source>1 &lt; 2 &amp;&amp; 3 &gt; 2 &apos;x&apos;</source>
        <extracomment>for the translator only</extracomment>
        <translation>&#x201C;one&#8221; &lt;&gt; &amp;amp;</translation>
    </message>
    <message>
        <source>一行目
二行目
</source>
        <translation>line one
line two
</translation>
    </message>
    <message>
        <source>タブ&#9;と \ と &quot;\n&quot;</source>
        <translation>tab&#9;and \ and &quot;\n&quot;&#13;</translation>
    </message>
    <message>
        <source>まだ</source>
        <translation type="unfinished">not yet</translation>
    </message>
    <message>
        <source>消えた</source>
        <translation type="vanished">gone</translation>
    </message>
    <message>
        <source>空</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n 件</source>
        <translation>
            <numerusform>%n entry</numerusform>
            <numerusform>%n entries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Words</name>
    <message>
        <source>記録</source>
        <translation>record</translation>
    </message>
    <message>
        <source>記録</source>
        <comment>in a sentence</comment>
        <translation>records</translation>
    </message>
    <message>
        <source>成績</source>
        <comment>in a sentence</comment>
        <translation>results</translation>
    </message>
</context>
<context>
    <name>Other</name>
    <message>
        <source>記録</source>
        <translation>Record</translation>
    </message>
</context>
</TS>
