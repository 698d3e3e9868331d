<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CHandheldLanguageTexts</name>
    <message>
        <source>&amp;Western</source>
        <translation>&amp;Westeuropäisch</translation>
    </message>
    <message>
        <source>Store names for a handheld in a Western language (Windows-1252)</source>
        <translation>Namen für einen Handheld in einer westeuropäischen Sprache speichern (Windows-1252)</translation>
    </message>
    <message>
        <source>A Western handheld cannot show %1: each is stored as “?”.</source>
        <translation>Ein westeuropäischer Handheld kann %1 nicht anzeigen: Jedes dieser Zeichen wird als „?“ gespeichert.</translation>
    </message>
    <message>
        <source>Names are stored for a Western handheld.</source>
        <translation>Namen werden für einen westeuropäischen Handheld gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Names are stored for a Western handheld; %n name(s) show “?” where it cannot show a character.</source>
        <translation>
            <numerusform>Namen werden für einen westeuropäischen Handheld gespeichert; %n Name zeigt „?“ anstelle von Zeichen, die er nicht anzeigen kann.</numerusform>
            <numerusform>Namen werden für einen westeuropäischen Handheld gespeichert; %n Namen zeigen „?“ anstelle von Zeichen, die er nicht anzeigen kann.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Japanese</source>
        <translation>&amp;Japanisch</translation>
    </message>
    <message>
        <source>Store names for a Japanese handheld (Shift_JIS)</source>
        <translation>Namen für einen japanischen Handheld speichern (Shift_JIS)</translation>
    </message>
    <message>
        <source>A Japanese handheld cannot show %1: each is stored as “?”.</source>
        <translation>Ein japanischer Handheld kann %1 nicht anzeigen: Jedes dieser Zeichen wird als „?“ gespeichert.</translation>
    </message>
    <message>
        <source>Names are stored for a Japanese handheld.</source>
        <translation>Namen werden für einen japanischen Handheld gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Names are stored for a Japanese handheld; %n name(s) show “?” where it cannot show a character.</source>
        <translation>
            <numerusform>Namen werden für einen japanischen Handheld gespeichert; %n Name zeigt „?“ anstelle von Zeichen, die er nicht anzeigen kann.</numerusform>
            <numerusform>Namen werden für einen japanischen Handheld gespeichert; %n Namen zeigen „?“ anstelle von Zeichen, die er nicht anzeigen kann.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Handheld Language</source>
        <translation>&amp;Handheld-Sprache</translation>
    </message>
    <message>
        <source>Given as “%1”.</source>
        <translation>Eingegeben als „%1“.</translation>
    </message>
</context>
<context>
    <name>CQuilletCommandLineInfo</name>
    <message>
        <source>tonaro2: unknown option “%1”</source>
        <translation>tonaro2: Unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>Usage: tonaro2 [OPTION]... [FILE]...
Collects MIDI songs, WAVE sounds and the sounds of .PDB sound databases in one list and
turns them into Palm OS alarm sound databases. The files named, and the MIDI, WAVE and .PDB
files in and below the folders named, are added to the list; when Tonaro 2 already runs for
this user on this display, they are added to its window instead and this start ends.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  --             take every further argument as a file

Qt&apos;s own options, such as -platform and -style, are taken as well.
</source>
        <translation>Aufruf: tonaro2 [OPTION]... [DATEI]...
Sammelt MIDI-Songs, WAVE-Klänge und die Klänge von .PDB-Klangdatenbanken in einer Liste
und wandelt sie in Weckton-Datenbanken für Palm OS um. Die genannten Dateien und die MIDI-,
WAVE- und .PDB-Dateien in und unter den genannten Ordnern werden der Liste hinzugefügt;
läuft Tonaro 2 für diesen Benutzer auf dieser Anzeige bereits, werden sie stattdessen dessen
Fenster hinzugefügt, und dieser Start endet.

Optionen:
  -h, --help     diese Hilfe anzeigen und beenden
  --version      die Version anzeigen und beenden
  --             alle weiteren Argumente als Dateien nehmen

Die Qt-eigenen Optionen wie -platform und -style werden ebenfalls angenommen.
</translation>
    </message>
</context>
<context>
    <name>DatabaseRefusal</name>
    <message>
        <source>record %1: %2</source>
        <translation>Datensatz %1: %2</translation>
    </message>
    <message>
        <source>not a sound database (type “%1”, creator “%2”)</source>
        <translation>keine Klangdatenbank (Typ „%1“, Ersteller „%2“)</translation>
    </message>
    <message>
        <source>the file of %1 bytes is too short for a database header</source>
        <translation>Die Datei von %1 Bytes ist zu kurz für einen Datenbankkopf</translation>
    </message>
    <message>
        <source>the file of %1 bytes is too short for a database header and %2 record entries</source>
        <translation>Die Datei von %1 Bytes ist zu kurz für einen Datenbankkopf und %2 Datensatzeinträge</translation>
    </message>
    <message>
        <source>the database holds no record</source>
        <translation>Die Datenbank enthält keinen Datensatz</translation>
    </message>
    <message>
        <source>the record offset %1 is past the end of the file at %2 bytes</source>
        <translation>Der Datensatz-Offset %1 liegt hinter dem Dateiende bei %2 Bytes</translation>
    </message>
    <message>
        <source>the record offset %1 lies inside the header or the record list</source>
        <translation>Der Datensatz-Offset %1 liegt im Kopf oder in der Datensatzliste</translation>
    </message>
    <message>
        <source>the record offset %1 lies before the record before it</source>
        <translation>Der Datensatz-Offset %1 liegt vor dem vorigen Datensatz</translation>
    </message>
    <message>
        <source>the record of %1 bytes is shorter than its 38-byte header</source>
        <translation>Der Datensatz von %1 Bytes ist kürzer als sein 38 Byte langer Kopf</translation>
    </message>
    <message>
        <source>the record code “%1” is neither “PMrc” nor “PArc”</source>
        <translation>Der Datensatzcode „%1“ ist weder „PMrc“ noch „PArc“</translation>
    </message>
    <message>
        <source>the record code “%1” does not belong to the type “%2”</source>
        <translation>Der Datensatzcode „%1“ gehört nicht zum Typ „%2“</translation>
    </message>
    <message>
        <source>the record header is %1 bytes long instead of 38</source>
        <translation>Der Datensatzkopf ist %1 statt 38 Bytes lang</translation>
    </message>
    <message>
        <source>the record does not hold a Standard MIDI File</source>
        <translation>Der Datensatz enthält keine Standard-MIDI-Datei</translation>
    </message>
    <message>
        <source>the record ends before its MIDI track</source>
        <translation>Der Datensatz endet vor seiner MIDI-Spur</translation>
    </message>
    <message>
        <source>the record is cut short: its MIDI track ends at byte %1 of %2</source>
        <translation>Der Datensatz ist abgeschnitten: Seine MIDI-Spur endet bei Byte %1 von %2</translation>
    </message>
    <message>
        <source>the record does not hold an IMA ADPCM WAVE file</source>
        <translation>Der Datensatz enthält keine IMA-ADPCM-WAVE-Datei</translation>
    </message>
    <message>
        <source>the WAVE data size %1 does not match the %2 bytes present</source>
        <translation>Die WAVE-Datengröße %1 passt nicht zu den vorhandenen %2 Bytes</translation>
    </message>
    <message>
        <source>the RIFF size %1 does not match the %2 bytes after it</source>
        <translation>Die RIFF-Größe %1 passt nicht zu den %2 Bytes, die ihr folgen</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>libmevo22k.so is not found.</source>
        <translation>libmevo22k.so wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Failed to open WAVE OUT.</source>
        <translation>Die WAVE-Ausgabe konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation>Spieldauer</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Converted Size</source>
        <translation>Konvertierte Größe</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>Adding...</source>
        <translation>Wird hinzugefügt…</translation>
    </message>
    <message>
        <source>This file format is not supported.</source>
        <translation>Dieses Dateiformat wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>The file is already in the list.</source>
        <translation>Die Datei ist bereits in der Liste.</translation>
    </message>
    <message numerus="yes">
        <source> %1 byte</source>
        <translation>
            <numerusform> %1 Byte</numerusform>
            <numerusform> %1 Byte</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Audio data with the same name already exists in the list.</source>
        <translation>In der Liste gibt es bereits Audiodaten mit diesem Namen.</translation>
    </message>
    <message>
        <source>Insufficient memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Converted Volume</source>
        <translation>Konvertierte Lautstärke</translation>
    </message>
    <message>
        <source>Sampling Rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>%1 - Volume Conversion Control</source>
        <translation>%1 - Lautstärkekonvertierung</translation>
    </message>
    <message>
        <source>%1 - Adjust Sampling Rate</source>
        <translation>%1 - Abtastrate anpassen</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Fügt Dateien hinzu</translation>
    </message>
    <message>
        <source>Delete the selected file</source>
        <translation>Löscht die ausgewählte Datei</translation>
    </message>
    <message>
        <source>Rename the selected file</source>
        <translation>Benennt die ausgewählte Datei um</translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation>Spielt die ausgewählte Datei ab</translation>
    </message>
    <message>
        <source>Stop playing</source>
        <translation>Beendet die Wiedergabe</translation>
    </message>
    <message>
        <source>Install during the next HotSync operation</source>
        <translation>Installiert beim nächsten HotSync-Vorgang</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>Passt die Lautstärke an</translation>
    </message>
    <message>
        <source>Adjust Sampling Rate</source>
        <translation>Abtastrate anpassen</translation>
    </message>
    <message>
        <source>Save the checked files as databases in a folder</source>
        <translation>Speichert die abgehakten Dateien als Datenbanken in einem Ordner</translation>
    </message>
    <message>
        <source>Check the selected files</source>
        <translation>Hakt die ausgewählten Dateien ab</translation>
    </message>
    <message>
        <source>Uncheck the selected files</source>
        <translation>Entfernt die Haken der ausgewählten Dateien</translation>
    </message>
    <message>
        <source>Check every file in the list</source>
        <translation>Hakt alle Dateien der Liste ab</translation>
    </message>
    <message>
        <source>Uncheck every file in the list</source>
        <translation>Entfernt die Haken aller Dateien der Liste</translation>
    </message>
    <message>
        <source>Undo the last change to the list</source>
        <translation>Macht die letzte Änderung an der Liste rückgängig</translation>
    </message>
    <message>
        <source>Redo the change undone last</source>
        <translation>Stellt die zuletzt rückgängig gemachte Änderung wieder her</translation>
    </message>
    <message>
        <source>Tonaro 2</source>
        <translation>Tonaro 2</translation>
    </message>
    <message>
        <source>Press [F1] to show help</source>
        <translation>Drücken Sie [F1], um die Hilfe anzuzeigen</translation>
    </message>
    <message>
        <source>Select item to show help</source>
        <translation>Wählen Sie ein Element, um seine Hilfe anzuzeigen</translation>
    </message>
    <message>
        <source> 0 byte</source>
        <translation> 0 Byte</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>E&amp;xecute</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>Dateien &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Adjust &amp;Sampling Rate...</source>
        <translation>&amp;Abtastrate anpassen…</translation>
    </message>
    <message>
        <source>Adjust &amp;Volume...</source>
        <translation>&amp;Lautstärke anpassen…</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergeben</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>&amp;Install on next HotSync...</source>
        <translation>Beim nächsten HotSync &amp;installieren…</translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation>&amp;Hilfe…</translation>
    </message>
    <message>
        <source>&amp;About Tonaro 2...</source>
        <translation>Ü&amp;ber Tonaro 2…</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Adjust &amp;Sampling Rate</source>
        <translation>Abtast&amp;rate anpassen</translation>
    </message>
    <message>
        <source>Adjust &amp;Volume</source>
        <translation>Laut&amp;stärke anpassen</translation>
    </message>
    <message>
        <source>&amp;Install on next
HotSync</source>
        <translation>Beim nächsten
HotSync &amp;installieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>00:00</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>44.1</source>
        <translation>44,1</translation>
    </message>
    <message>
        <source>22.05</source>
        <translation>22,05</translation>
    </message>
    <message>
        <source>11.025</source>
        <translation>11,025</translation>
    </message>
    <message>
        <source>8.0</source>
        <translation>8,0</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>Another entry is already named “%1”.</source>
        <translation>Ein anderer Eintrag heißt bereits „%1“.</translation>
    </message>
    <message>
        <source>Sorted ascending</source>
        <translation>Aufsteigend sortiert</translation>
    </message>
    <message>
        <source>Sorted descending</source>
        <translation>Absteigend sortiert</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>64</source>
        <translation>64</translation>
    </message>
    <message>
        <source>127</source>
        <translation>127</translation>
    </message>
    <message>
        <source>-12dB</source>
        <translation>-12dB</translation>
    </message>
    <message>
        <source>0dB</source>
        <translation>0dB</translation>
    </message>
    <message>
        <source>+12dB</source>
        <translation>+12dB</translation>
    </message>
    <message>
        <source>%1dB</source>
        <translation>%1dB</translation>
    </message>
    <message>
        <source>No sample clips</source>
        <translation>Keine Samples übersteuern</translation>
    </message>
    <message>
        <source>1 sample clips at %1 dB</source>
        <translation>1 Sample übersteuert bei %1 dB</translation>
    </message>
    <message numerus="yes">
        <source>%1 samples clip at %2 dB</source>
        <translation>
            <numerusform>%1 Samples übersteuern bei %2 dB</numerusform>
            <numerusform>%1 Samples übersteuern bei %2 dB</numerusform>
        </translation>
    </message>
    <message>
        <source>Tonaro 2 Version Information</source>
        <translation>Versionsinformationen zu Tonaro 2</translation>
    </message>
    <message>
        <source>Tonaro 2 Version %1</source>
        <translation>Tonaro 2 Version %1</translation>
    </message>
    <message>
        <source>Progressing...</source>
        <translation>Wird bearbeitet…</translation>
    </message>
    <message>
        <source>&lt;Current&gt;</source>
        <translation>&lt;Aktuell&gt;</translation>
    </message>
    <message>
        <source>The following file(s) cannot be added:</source>
        <translation>Die folgenden Dateien können nicht hinzugefügt werden:</translation>
    </message>
    <message>
        <source>Too many files.</source>
        <translation>Zu viele Dateien.</translation>
    </message>
    <message>
        <source>Tonaro</source>
        <translation>Tonaro</translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation>&amp;Ordner hinzufügen…</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 (in %2)</source>
        <translation>%1 (in %2)</translation>
    </message>
    <message>
        <source>&amp;Save Databases to Folder...</source>
        <translation>Datenbanken in Ordner &amp;speichern…</translation>
    </message>
    <message>
        <source>Save Databases to Folder</source>
        <translation>Datenbanken in Ordner speichern</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert…</translation>
    </message>
    <message>
        <source>Starting Installation</source>
        <translation>Installation starten</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Installation completed</source>
        <translation>Installation abgeschlossen</translation>
    </message>
    <message>
        <source>The file(s) will be installed to the Palm OS device during the next HotSync operation.</source>
        <translation>Die Dateien werden beim nächsten HotSync-Vorgang auf dem Palm OS-Gerät installiert.</translation>
    </message>
    <message>
        <source>The file(s) were saved in the folder:
%1</source>
        <translation>Die Dateien wurden in diesem Ordner gespeichert:
%1</translation>
    </message>
    <message>
        <source>Replace File</source>
        <translation>Datei ersetzen</translation>
    </message>
    <message>
        <source>“%1” already exists in “%2”. Replace it?</source>
        <translation>„%1“ ist in „%2“ bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Ü&amp;berspringen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>The folder “%1” for the debug dump cannot be made: %2.</source>
        <translation>Der Ordner „%1“ für die Debug-Ausgabe kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Failed to queue the following audio data for installation:</source>
        <translation>Die folgenden Audiodaten konnten nicht zur Installation vorgemerkt werden:</translation>
    </message>
    <message>
        <source>Palm Desktop software is required to be installed before using this function.</source>
        <translation>Für diese Funktion muss die Palm Desktop-Software installiert sein.</translation>
    </message>
    <message>
        <source>&amp;Choose Folder...</source>
        <translation>Ordner &amp;wählen…</translation>
    </message>
    <message>
        <source>Choose the Palm Desktop Folder</source>
        <translation>Palm Desktop-Ordner wählen</translation>
    </message>
    <message>
        <source>The databases were written to the folder:
%1</source>
        <translation>Die Datenbanken wurden in diesen Ordner geschrieben:
%1</translation>
    </message>
    <message>
        <source>Installation incomplete</source>
        <translation>Installation unvollständig</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) will be installed to the Palm OS device during the next HotSync operation. They were written to the folder:
%3</source>
        <translation>
            <numerusform>%1 von %2 Dateien werden beim nächsten HotSync-Vorgang auf dem Palm OS-Gerät installiert. Sie wurden in diesen Ordner geschrieben:
%3</numerusform>
            <numerusform>%1 von %2 Dateien werden beim nächsten HotSync-Vorgang auf dem Palm OS-Gerät installiert. Sie wurden in diesen Ordner geschrieben:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was written to the folder:
%1</source>
        <translation>In diesen Ordner wurde nichts geschrieben:
%1</translation>
    </message>
    <message>
        <source>Databases saved</source>
        <translation>Datenbanken gespeichert</translation>
    </message>
    <message>
        <source>Some databases were not saved</source>
        <translation>Einige Datenbanken wurden nicht gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) were saved in the folder:
%3</source>
        <translation>
            <numerusform>%1 von %2 Dateien wurden in diesem Ordner gespeichert:
%3</numerusform>
            <numerusform>%1 von %2 Dateien wurden in diesem Ordner gespeichert:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Databases not saved</source>
        <translation>Datenbanken nicht gespeichert</translation>
    </message>
    <message>
        <source>Failed to save the following audio data:</source>
        <translation>Die folgenden Audiodaten konnten nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>every file name from -001 to -999 is taken</source>
        <translation>alle Dateinamen von -001 bis -999 sind vergeben</translation>
    </message>
    <message>
        <source>the file could not be written whole</source>
        <translation>die Datei konnte nicht vollständig geschrieben werden</translation>
    </message>
    <message>
        <source>Choose Folder... picks the folder that your sync tool installs from: each of its sub-folders is a user, and the databases go to the sub-folder “Install” of the user you choose.</source>
        <translation>Mit „Ordner wählen…“ wählen Sie den Ordner, aus dem Ihre Sync-Software installiert: Jeder seiner Unterordner ist ein Benutzer, und die Datenbanken kommen in den Unterordner „Install“ des gewählten Benutzers.</translation>
    </message>
    <message>
        <source>J-Pilot is installed: start it once so that it makes its folder “%1”, and Install offers it as a user.</source>
        <translation>J-Pilot ist installiert: Starten Sie es einmal, damit es seinen Ordner „%1“ anlegt; danach bietet die Installation es als Benutzer an.</translation>
    </message>
    <message>
        <source>%1 (folder)</source>
        <translation>%1 (Ordner)</translation>
    </message>
    <message>
        <source>Make a Palm Desktop User</source>
        <translation>Palm Desktop-Benutzer anlegen</translation>
    </message>
    <message>
        <source>The Palm Desktop folder “%1” has no users yet.
Name a user to make its folder there:</source>
        <translation>Der Palm Desktop-Ordner „%1“ enthält noch keine Benutzer.
Geben Sie einen Benutzernamen ein, um dort seinen Ordner anzulegen:</translation>
    </message>
    <message>
        <source>“%1” cannot name a user folder: use a name without “/” that does not begin with a dot.</source>
        <translation>„%1“ kann keinen Benutzerordner benennen: Verwenden Sie einen Namen ohne „/“, der nicht mit einem Punkt beginnt.</translation>
    </message>
    <message>
        <source>The user folder “%1” cannot be made: %2.</source>
        <translation>Der Benutzerordner „%1“ kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Tonaro 2 Help</source>
        <translation>Hilfe zu Tonaro 2</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>A&amp;bhaken</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>Haken &amp;entfernen</translation>
    </message>
    <message>
        <source>Check &amp;All</source>
        <translation>Alle abha&amp;ken</translation>
    </message>
    <message>
        <source>Uncheck Al&amp;l</source>
        <translation>Alle Haken entfer&amp;nen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>R&amp;edo %1</source>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Abhaken</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>Haken entfernen</translation>
    </message>
    <message>
        <source>Adjust Volume</source>
        <translation>Lautstärke anpassen</translation>
    </message>
    <message>
        <source>Write the selected entries as MIDI and WAVE files in a folder</source>
        <translation>Die ausgewählten Einträge als MIDI- und WAVE-Dateien in einen Ordner schreiben</translation>
    </message>
    <message>
        <source>The sound database cannot be opened.</source>
        <translation>Die Klangdatenbank kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>&amp;Ordner:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen…</translation>
    </message>
    <message>
        <source>Write WAVE entries as plain 16-bit &amp;PCM</source>
        <translation>WAVE-Einträge als einfaches 16-Bit-&amp;PCM schreiben</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Export to Folder</source>
        <translation>In Ordner exportieren</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Wird exportiert…</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be made: %2.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Files exported</source>
        <translation>Dateien exportiert</translation>
    </message>
    <message>
        <source>The file(s) were exported to the folder:
%1</source>
        <translation>Die Dateien wurden in diesen Ordner exportiert:
%1</translation>
    </message>
    <message>
        <source>Some files were not exported</source>
        <translation>Einige Dateien wurden nicht exportiert</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) were exported to the folder:
%3</source>
        <translation>
            <numerusform>%1 von %2 Dateien wurden in diesen Ordner exportiert:
%3</numerusform>
            <numerusform>%1 von %2 Dateien wurden in diesen Ordner exportiert:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Files not exported</source>
        <translation>Dateien nicht exportiert</translation>
    </message>
    <message>
        <source>Failed to export the following audio data:</source>
        <translation>Die folgenden Audiodaten konnten nicht exportiert werden:</translation>
    </message>
    <message>
        <source>&amp;Keep from:</source>
        <translation>&amp;Behalten ab:</translation>
    </message>
    <message>
        <source>Start of the kept part</source>
        <translation>Beginn des behaltenen Teils</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Add the MIDI and sound files in a folder and below it</source>
        <translation>Fügt die MIDI- und Klangdateien eines Ordners und seiner Unterordner hinzu</translation>
    </message>
    <message>
        <source>MIDI, sound and sound database files|*.mid;*.midi;*.wav;*.wave;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.aif;*.aiff;*.pdb|All files|*.*||</source>
        <translation>MIDI-, Klang- und Klangdatenbank-Dateien|*.mid;*.midi;*.wav;*.wave;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.aif;*.aiff;*.pdb|Alle Dateien|*.*||</translation>
    </message>
    <message>
        <source>Add the MIDI and Sound Files of a Folder</source>
        <translation>MIDI- und Klangdateien eines Ordners hinzufügen</translation>
    </message>
    <message>
        <source>no MIDI or sound files in this folder</source>
        <translation>keine MIDI- oder Klangdateien in diesem Ordner</translation>
    </message>
    <message>
        <source>The sampling rate is below the lowest the handheld plays, 8000 Hz.</source>
        <translation>Die Abtastrate liegt unter der niedrigsten, die das Handheld abspielt (8000 Hz).</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>Converted from %1, %2 Hz, %3.</source>
        <translation>Umgewandelt aus %1, %2 Hz, %3.</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Kanäle</translation>
    </message>
    <message>
        <source>Only its first %1 minutes are held.</source>
        <translation>Nur die ersten %1 Minuten werden behalten.</translation>
    </message>
    <message>
        <source>Whole sound, with the kept part marked</source>
        <translation>Ganzer Klang, der behaltene Teil markiert</translation>
    </message>
</context>
</TS>
