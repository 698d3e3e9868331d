<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CHandheldLanguageTexts</name>
    <message>
        <source>&amp;Western</source>
        <translation>西欧言語(&amp;W)</translation>
    </message>
    <message>
        <source>Store names for a handheld in a Western language (Windows-1252)</source>
        <translation>名前を西欧言語のハンドヘルド用に保存します (Windows-1252)</translation>
    </message>
    <message>
        <source>A Western handheld cannot show %1: each is stored as “?”.</source>
        <translation>西欧言語のハンドヘルドでは %1 を表示できません。それぞれ「?」として保存されます。</translation>
    </message>
    <message>
        <source>Names are stored for a Western handheld.</source>
        <translation>名前は西欧言語のハンドヘルド用に保存されます。</translation>
    </message>
    <message numerus="yes">
        <source>Names are stored for a Western handheld; %n name(s) show “?” where it cannot show a character.</source>
        <translation>
            <numerusform>名前は西欧言語のハンドヘルド用に保存されます。表示できない文字は「?」になります (該当する名前: %n 件)。</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Japanese</source>
        <translation>日本語(&amp;J)</translation>
    </message>
    <message>
        <source>Store names for a Japanese handheld (Shift_JIS)</source>
        <translation>名前を日本語のハンドヘルド用に保存します (Shift_JIS)</translation>
    </message>
    <message>
        <source>A Japanese handheld cannot show %1: each is stored as “?”.</source>
        <translation>日本語のハンドヘルドでは %1 を表示できません。それぞれ「?」として保存されます。</translation>
    </message>
    <message>
        <source>Names are stored for a Japanese handheld.</source>
        <translation>名前は日本語のハンドヘルド用に保存されます。</translation>
    </message>
    <message numerus="yes">
        <source>Names are stored for a Japanese handheld; %n name(s) show “?” where it cannot show a character.</source>
        <translation>
            <numerusform>名前は日本語のハンドヘルド用に保存されます。表示できない文字は「?」になります (該当する名前: %n 件)。</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Handheld Language</source>
        <translation>ハンドヘルドの言語(&amp;H)</translation>
    </message>
    <message>
        <source>Given as “%1”.</source>
        <translation>入力された名前:「%1」</translation>
    </message>
</context>
<context>
    <name>CQuilletCommandLineInfo</name>
    <message>
        <source>tonaro2: unknown option “%1”</source>
        <translation>tonaro2: 不明なオプション「%1」です</translation>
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
        <translation>使い方: tonaro2 [オプション]... [ファイル]...
MIDI の曲、WAVE のサウンド、.PDB サウンドデータベースのサウンドを一つのリストに
集め、Palm OS のアラーム音データベースに変換します。指定したファイルと、指定した
フォルダーとその下にある MIDI、WAVE、.PDB ファイルをリストに追加します。この
ユーザーがこのディスプレイで既に Tonaro 2 を実行しているときは、そのウィンドウに
追加して、この起動は終了します。

オプション:
  -h, --help     このヘルプを表示して終了します
  --version      バージョンを表示して終了します
  --             以降の引数をすべてファイルとして扱います

-platform や -style など、Qt 自体のオプションも使えます。
</translation>
    </message>
</context>
<context>
    <name>DatabaseRefusal</name>
    <message>
        <source>record %1: %2</source>
        <translation>レコード %1: %2</translation>
    </message>
    <message>
        <source>not a sound database (type “%1”, creator “%2”)</source>
        <translation>サウンドデータベースではありません (タイプ「%1」、クリエーター「%2」)</translation>
    </message>
    <message>
        <source>the file of %1 bytes is too short for a database header</source>
        <translation>%1 バイトのファイルは、データベースのヘッダーには短すぎます</translation>
    </message>
    <message>
        <source>the file of %1 bytes is too short for a database header and %2 record entries</source>
        <translation>%1 バイトのファイルは、データベースのヘッダーと %2 個のレコードエントリーには短すぎます</translation>
    </message>
    <message>
        <source>the database holds no record</source>
        <translation>データベースにレコードがありません</translation>
    </message>
    <message>
        <source>the record offset %1 is past the end of the file at %2 bytes</source>
        <translation>レコードのオフセット %1 が、%2 バイトのファイルの終わりを越えています</translation>
    </message>
    <message>
        <source>the record offset %1 lies inside the header or the record list</source>
        <translation>レコードのオフセット %1 が、ヘッダーまたはレコードリストの中を指しています</translation>
    </message>
    <message>
        <source>the record offset %1 lies before the record before it</source>
        <translation>レコードのオフセット %1 が、前のレコードより前を指しています</translation>
    </message>
    <message>
        <source>the record of %1 bytes is shorter than its 38-byte header</source>
        <translation>%1 バイトのレコードは、38 バイトのヘッダーより短くなっています</translation>
    </message>
    <message>
        <source>the record code “%1” is neither “PMrc” nor “PArc”</source>
        <translation>レコードコード「%1」は「PMrc」でも「PArc」でもありません</translation>
    </message>
    <message>
        <source>the record code “%1” does not belong to the type “%2”</source>
        <translation>レコードコード「%1」はタイプ「%2」のものではありません</translation>
    </message>
    <message>
        <source>the record header is %1 bytes long instead of 38</source>
        <translation>レコードヘッダーの長さが 38 バイトではなく %1 バイトです</translation>
    </message>
    <message>
        <source>the record does not hold a Standard MIDI File</source>
        <translation>レコードに Standard MIDI File が入っていません</translation>
    </message>
    <message>
        <source>the record ends before its MIDI track</source>
        <translation>レコードが MIDI トラックの前で終わっています</translation>
    </message>
    <message>
        <source>the record is cut short: its MIDI track ends at byte %1 of %2</source>
        <translation>レコードが途中で切れています: MIDI トラックは %2 バイト中 %1 バイト目で終わります</translation>
    </message>
    <message>
        <source>the record does not hold an IMA ADPCM WAVE file</source>
        <translation>レコードに IMA ADPCM の WAVE ファイルが入っていません</translation>
    </message>
    <message>
        <source>the WAVE data size %1 does not match the %2 bytes present</source>
        <translation>WAVE のデータサイズ %1 が、実際の %2 バイトと一致しません</translation>
    </message>
    <message>
        <source>the RIFF size %1 does not match the %2 bytes after it</source>
        <translation>RIFF のサイズ %1 が、後に続く %2 バイトと一致しません</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>libmevo22k.so is not found.</source>
        <translation>libmevo22k.so が見つかりません。</translation>
    </message>
    <message>
        <source>Failed to open WAVE OUT.</source>
        <translation>WAVE 出力を開けませんでした。</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation>再生時間</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Converted Size</source>
        <translation>変換後のサイズ</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>インストールしています...</translation>
    </message>
    <message>
        <source>Adding...</source>
        <translation>追加しています...</translation>
    </message>
    <message>
        <source>This file format is not supported.</source>
        <translation>このファイル形式はサポートされていません。</translation>
    </message>
    <message>
        <source>The file is already in the list.</source>
        <translation>このファイルは既にリストにあります。</translation>
    </message>
    <message numerus="yes">
        <source> %1 byte</source>
        <translation>
            <numerusform> %1 バイト</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Audio data with the same name already exists in the list.</source>
        <translation>同じ名前のオーディオデータが既にリストにあります。</translation>
    </message>
    <message>
        <source>Insufficient memory</source>
        <translation>メモリが不足しています</translation>
    </message>
    <message>
        <source>Converted Volume</source>
        <translation>変換後の音量</translation>
    </message>
    <message>
        <source>Sampling Rate</source>
        <translation>サンプリングレート</translation>
    </message>
    <message>
        <source>%1 - Volume Conversion Control</source>
        <translation>%1 - 音量の変換</translation>
    </message>
    <message>
        <source>%1 - Adjust Sampling Rate</source>
        <translation>%1 - サンプリングレートの調整</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>ファイルを追加します</translation>
    </message>
    <message>
        <source>Delete the selected file</source>
        <translation>選択したファイルを削除します</translation>
    </message>
    <message>
        <source>Rename the selected file</source>
        <translation>選択したファイルの名前を変更します</translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation>選択したファイルを再生します</translation>
    </message>
    <message>
        <source>Stop playing</source>
        <translation>再生を停止します</translation>
    </message>
    <message>
        <source>Install during the next HotSync operation</source>
        <translation>次回の HotSync 操作でインストールします</translation>
    </message>
    <message>
        <source>Adjust volume</source>
        <translation>音量を調整します</translation>
    </message>
    <message>
        <source>Adjust Sampling Rate</source>
        <translation>サンプリングレートの調整</translation>
    </message>
    <message>
        <source>Save the checked files as databases in a folder</source>
        <translation>チェックしたファイルをデータベースとしてフォルダーに保存します</translation>
    </message>
    <message>
        <source>Check the selected files</source>
        <translation>選択したファイルにチェックを付けます</translation>
    </message>
    <message>
        <source>Uncheck the selected files</source>
        <translation>選択したファイルのチェックを外します</translation>
    </message>
    <message>
        <source>Check every file in the list</source>
        <translation>リストのすべてのファイルにチェックを付けます</translation>
    </message>
    <message>
        <source>Uncheck every file in the list</source>
        <translation>リストのすべてのファイルのチェックを外します</translation>
    </message>
    <message>
        <source>Undo the last change to the list</source>
        <translation>リストへの最後の変更を元に戻します</translation>
    </message>
    <message>
        <source>Redo the change undone last</source>
        <translation>最後に元に戻した変更をやり直します</translation>
    </message>
    <message>
        <source>Tonaro 2</source>
        <translation>Tonaro 2</translation>
    </message>
    <message>
        <source>Press [F1] to show help</source>
        <translation>ヘルプを表示するには [F1] キーを押してください</translation>
    </message>
    <message>
        <source>Select item to show help</source>
        <translation>ヘルプを表示する項目を選択してください</translation>
    </message>
    <message>
        <source> 0 byte</source>
        <translation> 0 バイト</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>E&amp;xecute</source>
        <translation>実行(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>追加(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>名前の変更(&amp;R)</translation>
    </message>
    <message>
        <source>Adjust &amp;Sampling Rate...</source>
        <translation>サンプリングレートの調整(&amp;S)...</translation>
    </message>
    <message>
        <source>Adjust &amp;Volume...</source>
        <translation>音量の調整(&amp;V)...</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>再生(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Install on next HotSync...</source>
        <translation>次回の HotSync でインストール(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>&amp;About Tonaro 2...</source>
        <translation>Tonaro 2 のバージョン情報(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <source>Adjust &amp;Sampling Rate</source>
        <translation>サンプリングレートの調整(&amp;S)</translation>
    </message>
    <message>
        <source>Adjust &amp;Volume</source>
        <translation>音量の調整(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Install on next
HotSync</source>
        <translation>次回の HotSync で
インストール(&amp;I)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>00:00</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>44.1</source>
        <translation>44.1</translation>
    </message>
    <message>
        <source>22.05</source>
        <translation>22.05</translation>
    </message>
    <message>
        <source>11.025</source>
        <translation>11.025</translation>
    </message>
    <message>
        <source>8.0</source>
        <translation>8.0</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>Another entry is already named “%1”.</source>
        <translation>既に「%1」という名前の項目があります。</translation>
    </message>
    <message>
        <source>Sorted ascending</source>
        <translation>昇順で並べ替え</translation>
    </message>
    <message>
        <source>Sorted descending</source>
        <translation>降順で並べ替え</translation>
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
        <translation>クリップするサンプルはありません</translation>
    </message>
    <message>
        <source>1 sample clips at %1 dB</source>
        <translation>%1 dB で 1 個のサンプルがクリップします</translation>
    </message>
    <message numerus="yes">
        <source>%1 samples clip at %2 dB</source>
        <translation>
            <numerusform>%2 dB で %1 個のサンプルがクリップします</numerusform>
        </translation>
    </message>
    <message>
        <source>Tonaro 2 Version Information</source>
        <translation>Tonaro 2 のバージョン情報</translation>
    </message>
    <message>
        <source>Tonaro 2 Version %1</source>
        <translation>Tonaro 2 バージョン %1</translation>
    </message>
    <message>
        <source>Progressing...</source>
        <translation>処理しています...</translation>
    </message>
    <message>
        <source>&lt;Current&gt;</source>
        <translation>&lt;現在&gt;</translation>
    </message>
    <message>
        <source>The following file(s) cannot be added:</source>
        <translation>次のファイルは追加できません:</translation>
    </message>
    <message>
        <source>Too many files.</source>
        <translation>ファイルが多すぎます。</translation>
    </message>
    <message>
        <source>Tonaro</source>
        <translation>Tonaro</translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation>フォルダーを追加(&amp;F)...</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>%1 (in %2)</source>
        <translation>%1 (%2 内)</translation>
    </message>
    <message>
        <source>&amp;Save Databases to Folder...</source>
        <translation>データベースをフォルダーに保存(&amp;S)...</translation>
    </message>
    <message>
        <source>Save Databases to Folder</source>
        <translation>データベースをフォルダーに保存</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>保存しています...</translation>
    </message>
    <message>
        <source>Starting Installation</source>
        <translation>インストールの開始</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Installation completed</source>
        <translation>インストール完了</translation>
    </message>
    <message>
        <source>The file(s) will be installed to the Palm OS device during the next HotSync operation.</source>
        <translation>ファイルは次回の HotSync 操作で Palm OS デバイスにインストールされます。</translation>
    </message>
    <message>
        <source>The file(s) were saved in the folder:
%1</source>
        <translation>ファイルを次のフォルダーに保存しました:
%1</translation>
    </message>
    <message>
        <source>Replace File</source>
        <translation>ファイルの置き換え</translation>
    </message>
    <message>
        <source>“%1” already exists in “%2”. Replace it?</source>
        <translation>「%2」には既に「%1」があります。置き換えますか?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>置き換える(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>スキップ(&amp;S)</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>すべて置き換える(&amp;A)</translation>
    </message>
    <message>
        <source>The folder “%1” for the debug dump cannot be made: %2.</source>
        <translation>デバッグダンプ用のフォルダー「%1」を作成できません: %2</translation>
    </message>
    <message>
        <source>Failed to queue the following audio data for installation:</source>
        <translation>次のオーディオデータをインストール待ちにできませんでした:</translation>
    </message>
    <message>
        <source>Palm Desktop software is required to be installed before using this function.</source>
        <translation>この機能を使うには、Palm Desktop ソフトウェアをインストールしておく必要があります。</translation>
    </message>
    <message>
        <source>&amp;Choose Folder...</source>
        <translation>フォルダーを選択(&amp;C)...</translation>
    </message>
    <message>
        <source>Choose the Palm Desktop Folder</source>
        <translation>Palm Desktop フォルダーの選択</translation>
    </message>
    <message>
        <source>The databases were written to the folder:
%1</source>
        <translation>データベースを次のフォルダーに書き込みました:
%1</translation>
    </message>
    <message>
        <source>Installation incomplete</source>
        <translation>インストール未完了</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) will be installed to the Palm OS device during the next HotSync operation. They were written to the folder:
%3</source>
        <translation>
            <numerusform>%2 個中 %1 個のファイルが次回の HotSync 操作で Palm OS デバイスにインストールされます。次のフォルダーに書き込みました:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was written to the folder:
%1</source>
        <translation>次のフォルダーには何も書き込みませんでした:
%1</translation>
    </message>
    <message>
        <source>Databases saved</source>
        <translation>データベースを保存しました</translation>
    </message>
    <message>
        <source>Some databases were not saved</source>
        <translation>一部のデータベースを保存できませんでした</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) were saved in the folder:
%3</source>
        <translation>
            <numerusform>%2 個中 %1 個のファイルを次のフォルダーに保存しました:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Databases not saved</source>
        <translation>データベースを保存できませんでした</translation>
    </message>
    <message>
        <source>Failed to save the following audio data:</source>
        <translation>次のオーディオデータを保存できませんでした:</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>every file name from -001 to -999 is taken</source>
        <translation>-001 から -999 までのファイル名がすべて使われています</translation>
    </message>
    <message>
        <source>the file could not be written whole</source>
        <translation>ファイルを最後まで書き込めませんでした</translation>
    </message>
    <message>
        <source>Choose Folder... picks the folder that your sync tool installs from: each of its sub-folders is a user, and the databases go to the sub-folder “Install” of the user you choose.</source>
        <translation>[フォルダーを選択...] では、同期ツールのインストール元フォルダーを選びます。その中のサブフォルダーがそれぞれユーザーとなり、データベースは選んだユーザーのサブフォルダー「Install」に入ります。</translation>
    </message>
    <message>
        <source>J-Pilot is installed: start it once so that it makes its folder “%1”, and Install offers it as a user.</source>
        <translation>J-Pilot がインストールされています。一度起動してフォルダー「%1」を作成させると、インストールのユーザーとして選べるようになります。</translation>
    </message>
    <message>
        <source>%1 (folder)</source>
        <translation>%1 (フォルダー)</translation>
    </message>
    <message>
        <source>Make a Palm Desktop User</source>
        <translation>Palm Desktop ユーザーの作成</translation>
    </message>
    <message>
        <source>The Palm Desktop folder “%1” has no users yet.
Name a user to make its folder there:</source>
        <translation>Palm Desktop フォルダー「%1」にはまだユーザーがいません。
そこにフォルダーを作成するユーザーの名前を入力してください:</translation>
    </message>
    <message>
        <source>“%1” cannot name a user folder: use a name without “/” that does not begin with a dot.</source>
        <translation>「%1」はユーザーフォルダーの名前に使えません。「/」を含まず、ピリオドで始まらない名前にしてください。</translation>
    </message>
    <message>
        <source>The user folder “%1” cannot be made: %2.</source>
        <translation>ユーザーフォルダー「%1」を作成できません: %2</translation>
    </message>
    <message>
        <source>Tonaro 2 Help</source>
        <translation>Tonaro 2 ヘルプ</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>戻る(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>進む(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>目次(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>チェックを付ける(&amp;C)</translation>
    </message>
    <message>
        <source>U&amp;ncheck</source>
        <translation>チェックを外す(&amp;N)</translation>
    </message>
    <message>
        <source>Check &amp;All</source>
        <translation>すべてにチェックを付ける(&amp;A)</translation>
    </message>
    <message>
        <source>Uncheck Al&amp;l</source>
        <translation>すべてのチェックを外す(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>やり直し(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>%1を元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>R&amp;edo %1</source>
        <translation>%1をやり直す(&amp;E)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>チェック</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>チェック解除</translation>
    </message>
    <message>
        <source>Adjust Volume</source>
        <translation>音量の調整</translation>
    </message>
    <message>
        <source>Write the selected entries as MIDI and WAVE files in a folder</source>
        <translation>選択した項目を MIDI ファイルと WAVE ファイルとしてフォルダーに書き出します</translation>
    </message>
    <message>
        <source>The sound database cannot be opened.</source>
        <translation>サウンドデータベースを開けません。</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>エクスポート(&amp;E)...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>フォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>参照(&amp;B)...</translation>
    </message>
    <message>
        <source>Write WAVE entries as plain 16-bit &amp;PCM</source>
        <translation>WAVE の項目を 16 ビットのリニア PCM で書き出す(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>エクスポート(&amp;E)</translation>
    </message>
    <message>
        <source>Export to Folder</source>
        <translation>エクスポート先のフォルダー</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>エクスポートしています...</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be made: %2.</source>
        <translation>フォルダー「%1」を作成できません: %2</translation>
    </message>
    <message>
        <source>Files exported</source>
        <translation>ファイルをエクスポートしました</translation>
    </message>
    <message>
        <source>The file(s) were exported to the folder:
%1</source>
        <translation>ファイルを次のフォルダーにエクスポートしました:
%1</translation>
    </message>
    <message>
        <source>Some files were not exported</source>
        <translation>一部のファイルをエクスポートできませんでした</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 file(s) were exported to the folder:
%3</source>
        <translation>
            <numerusform>%2 個中 %1 個のファイルを次のフォルダーにエクスポートしました:
%3</numerusform>
        </translation>
    </message>
    <message>
        <source>Files not exported</source>
        <translation>ファイルをエクスポートできませんでした</translation>
    </message>
    <message>
        <source>Failed to export the following audio data:</source>
        <translation>次のオーディオデータをエクスポートできませんでした:</translation>
    </message>
    <message>
        <source>&amp;Keep from:</source>
        <translation>残す部分の開始(&amp;K)</translation>
    </message>
    <message>
        <source>Start of the kept part</source>
        <translation>残す部分の開始位置</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Add the MIDI and sound files in a folder and below it</source>
        <translation>フォルダーとそのサブフォルダーにある MIDI ファイルとサウンドファイルを追加します</translation>
    </message>
    <message>
        <source>MIDI, sound and sound database files|*.mid;*.midi;*.wav;*.wave;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.aif;*.aiff;*.pdb|All files|*.*||</source>
        <translation>MIDI、サウンド、サウンドデータベースのファイル|*.mid;*.midi;*.wav;*.wave;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.aif;*.aiff;*.pdb|すべてのファイル|*.*||</translation>
    </message>
    <message>
        <source>Add the MIDI and Sound Files of a Folder</source>
        <translation>フォルダーの MIDI ファイルとサウンドファイルを追加</translation>
    </message>
    <message>
        <source>no MIDI or sound files in this folder</source>
        <translation>このフォルダーには MIDI ファイルもサウンドファイルもありません</translation>
    </message>
    <message>
        <source>The sampling rate is below the lowest the handheld plays, 8000 Hz.</source>
        <translation>サンプリング レートがハンドヘルドで再生できる最低値 (8000 Hz) を下回っています。</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>Converted from %1, %2 Hz, %3.</source>
        <translation>%1 (%2 Hz、%3) から変換しました。</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>モノラル</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>ステレオ</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 チャンネル</translation>
    </message>
    <message>
        <source>Only its first %1 minutes are held.</source>
        <translation>最初の %1 分だけを保持しています。</translation>
    </message>
    <message>
        <source>Whole sound, with the kept part marked</source>
        <translation>サウンド全体 (残す部分を強調表示)</translation>
    </message>
</context>
</TS>
