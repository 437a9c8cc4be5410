/*
 * Looks up localised texts by row and language in a constant table of UTF-16 literals. A linear
 * search turns a host language code into a column number, which the caller has to store in the
 * process-wide variable. The one-argument lookup reads that variable on each call and passes it to
 * the two-argument lookup, which checks the bounds and indexes the table. The code list, the
 * table's columns and the row enumeration are tied together by position alone, so a change in the
 * order of one has to be carried into the others.
 */
#include "plugin/LabelTable.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include <boost/throw_exception.hpp>

namespace vantrel::plugin {

// A plain integer with neither lock nor atomic access, so the one-thread rule is what keeps it
// consistent. A new value affects only later one-argument Text calls; pointers handed out before
// still point at the former language's literals. Nothing checks the value when it is stored: a
// column outside 0 to 15 shows up as std::out_of_range at the next lookup. Results of
// LanguageColumnFromCode are within that range by construction.
std::int32_t languageColumn = 0;

namespace {

// Host codes of columns 1 to 15, in the order they are tried.
constexpr std::array<const char*, 15> kLanguageCodes = {
    "ru_RU", "zh_CN", "zh_TW", "de_DE", "fr_FR", "pt_BR", "nl_NL", "ko_KR",
    "ja_JP", "cs_CZ", "es_ES", "sv_SE", "tr_TR", "it_IT", "pl_PL",
};

// Columns: en, ru_RU, zh_CN, zh_TW, de_DE, fr_FR, pt_BR, nl_NL, ko_KR, ja_JP, cs_CZ, es_ES, sv_SE,
// tr_TR, it_IT, pl_PL. French and Spanish "24 bits" keep a no-break space.
using Row = std::array<const char16_t*, LabelTable::kColumnCount>;
// Rows stand in LabelRow's order, because Text indexes with the enumerator's value: LabelWidth is
// 3 and de_DE is column 4, so kLabels[3][4] is "Breite". A row added in the middle needs its
// enumerator at the same place and a higher kRowCount. The compiler rejects too many entries but
// accepts too few and fills the end with null pointers: a text left out moves the later languages
// one column to the left and leaves pl_PL null. That is why a row such as LabelInterop repeats the
// same text sixteen times.
constexpr std::array<Row, LabelTable::kRowCount> kLabels = {{
    // LabelAdditionalTools
    {u"Additional DCP Tools", u"Дополнительные инструменты DCP", u"其他 DCP 工具", u"其他 DCP 工具",
     u"Zusätzliche DCP-Werkzeuge", u"Outils DCP supplémentaires", u"Ferramentas DCP adicionais", u"Extra DCP-tools",
     u"추가 DCP 도구", u"その他の DCP ツール", u"Další nástroje DCP", u"Herramientas de DCP adicionales",
     u"Ytterligare DCP-verktyg", u"Ek DCP Araçları", u"Strumenti DCP aggiuntivi", u"Dodatkowe narzędzia DCP"},
    // LabelBasicVideo
    {u"Basic Video Settings", u"Базовые настройки видео", u"基本视频设置", u"基本視訊設定",
     u"Grundlegende Videoeinstellungen", u"Réglages vidéo de base", u"Configurações básicas de vídeo",
     u"Standaardvideo-instellingen", u"기본 비디오 설정", u"基本ビデオ設定", u"Základní nastavení videa",
     u"Ajustes básicos de vídeo", u"Grundläggande videoinställningar", u"Temel Video Ayarları",
     u"Impostazioni video di base", u"Podstawowe ustawienia wideo"},
    // LabelBasicAudio
    {u"Basic Audio Settings", u"Базовые настройки аудио", u"基本音频设置", u"基本音訊設定",
     u"Grundlegende Audioeinstellungen", u"Réglages audio de base", u"Configurações básicas de áudio",
     u"Standaardaudio-instellingen", u"기본 오디오 설정", u"基本オーディオ設定", u"Základní nastavení zvuku",
     u"Ajustes básicos de audio", u"Grundläggande ljudinställningar", u"Temel Ses Ayarları",
     u"Impostazioni audio di base", u"Podstawowe ustawienia audio"},
    // LabelWidth
    {u"Width", u"Ширина", u"宽度", u"寬度", u"Breite", u"Epaisseur", u"Largura", u"Breedte", u"폭", u"幅", u"Šířka",
     u"Anchura", u"Bredd", u"Genişlik", u"Larghezza", u"Szerokość"},
    // LabelHeight
    {u"Height", u"Высота", u"高度", u"高度", u"Höhe", u"Hauteur", u"Altura", u"Hoogte", u"높이", u"高さ", u"Výška",
     u"Altura", u"Höjd", u"Yükseklik", u"Altezza", u"Wysokość"},
    // LabelFrameRate
    {u"Frame Rate", u"Частота кадров", u"帧速率", u"影格速率", u"Framerate", u"Fréquence d’images", u"Taxa de quadros",
     u"Framesnelheid", u"프레임 속도", u"フレームレート", u"Snímková frekvence", u"Frecuencia de fotogramas",
     u"Bildfrekvens", u"Kare Hızı", u"Frequenza fotogrammi", u"Szybkość klatek"},
    // LabelAspect
    {u"Aspect", u"Соотношение сторон", u"长宽比", u"外觀", u"Seitenverhältnis", u"Aspect", u"Proporção", u"Verhouding",
     u"종횡비", u"縦横比", u"Strany", u"Aspecto", u"Förhållande", u"En Boy", u"Aspetto", u"Aspekt"},
    // LabelSquarePixels
    {u"Square Pixels (1.0)", u"Квадратные пиксели (1,0)", u"方形像素 (1.0)", u"正方形像素 (1.0)", u"Quadratpixel (1,0)",
     u"Pixels carrés (1,0)", u"Pixels quadrados (1,0)", u"Vierkante pixels (1,0)", u"사각 픽셀 (1.0)",
     u"正方形ピクセル （1.0）", u"Čtvercové pixely (1,0)", u"Píxeles cuadrados (1,0)", u"Fyrkantiga pixlar (1.0)",
     u"Piksel kare (1.0)", u"Pixel quadrati (1,0)", u"Kwadratowe piksele (1,0)"},
    // LabelSampleRate
    {u"Sample Rate", u"Частота дискретизации", u"采样率", u"取樣速率", u"Abtastrate", u"Taux d’échantillonnage",
     u"Taxa de amostra", u"Samplefrequentie", u"샘플 속도", u"サンプルレート", u"Vzorkovací frekvence",
     u"Velocidad de muestreo", u"Samplingsfrekvens", u"Örnek Hızı", u"Frequenza campionamento",
     u"Częstotliwość próbkowania"},
    // LabelChannels
    {u"Channels", u"Каналы", u"通道", u"聲道", u"Kanäle", u"Canaux", u"Canais", u"Kanalen", u"채널", u"チャンネル",
     u"Kanály", u"Canales", u"Kanaler", u"Kanallar", u"Canali", u"Kanały"},
    // LabelStereo
    {u"Stereo", u"Стерео", u"立体声", u"立體聲", u"Stereo", u"Stéréo", u"Estéreo", u"Stereo", u"스테레오", u"ステレオ",
     u"Stereo", u"Estéreo", u"Stereo", u"Stereo", u"Stereo", u"Stereo"},
    // LabelVideoCodec
    {u"Video Codec", u"Видеокодек", u"视频编解码器", u"視訊轉碼器", u"Videocodec", u"Codec vidéo", u"Codec de vídeo",
     u"Videocodec", u"비디오 코덱", u"ビデオコーデック", u"Videokodek", u"Códec de vídeo", u"Videokodek",
     u"Video Codec", u"Codec video", u"Koder-dekoder wideo"},
    // LabelAudioCodec
    {u"Audio Codec", u"Аудиокодек", u"音频编解码器", u"音訊轉碼器", u"Audiocodec", u"Codec audio", u"Codec de áudio",
     u"Audiocodec", u"오디오 코덱", u"オーディオコーデック", u"Zvukový kodek", u"Códec de audio", u"Ljudkodek",
     u"Ses Codec", u"Codec audio", u"Koder-dekoder audio"},
    // LabelUncompressed
    {u"Uncompressed", u"Без сжатия", u"未压缩", u"未壓縮", u"Unkomprimiert", u"Non compressé", u"Descompactado",
     u"Niet-gecomprimeerd", u"압축되지 않음", u"非圧縮", u"Nekomprimováno", u"Sin comprimir", u"Okomprimerad",
     u"Sıkıştırılmamış", u"Non compresso", u"Nieskompresowane"},
    // LabelVideoDimensions
    {u"Video Dimensions", u"Размеры видео", u"视频尺寸", u"視訊尺寸", u"Videoabmessungen", u"Dimensions vidéo",
     u"Dimensões do vídeo", u"Videoafmetingen", u"비디오 크기", u"ビデオのサイズ", u"Rozměry videa",
     u"Dimensiones de vídeo", u"Videodimensioner", u"Video Boyutları", u"Dimensioni video", u"Wymiary wideo"},
    // LabelFull
    {u"2048x1080 (Full)", u"2048x1080 (полный)", u"2048x1080 (全尺寸)", u"2048x1080 (全螢幕)", u"2048x1080 (Voll)",
     u"2048x1080 (Pleine matrice)", u"2048x1080 (total)", u"2048x1080 (Full)", u"2048x1080 (Full)", u"2048x1080 (Full)",
     u"2048x1080 (plné)", u"2048x1080 (completa)", u"2048x1080 (Full)", u"2048x1080 (Tam)", u"2048x1080 (Full)",
     u"2048x1080 (Pełny)"},
    // LabelScope
    {u"2048x858 (Scope)", u"2048x858 (широкий)", u"2048x858 （示波器）", u"2048x858 (變形寬螢幕)", u"2048x858 (Scope)",
     u"2048x858 (Scope)", u"2048x858 (escopo)", u"2048x858 (Scope)", u"2048x858 (Scope)", u"2048x858 (Scope)",
     u"2048x858 (široké)", u"2048x858 (ámbito)", u"2048x858 (Scope)", u"2048x858 (Kapsam)", u"2048x858 (Scope)",
     u"2048x858 (Panorama)"},
    // LabelFlat
    {u"1998x1080 (Flat)", u"1998x1080 (плоский)", u"1998x1080 （平显）", u"1998x1080 (遮幅寬螢幕)",
     u"1998x1080 (Flach)", u"1998x1080 (Flat)", u"1998x1080 (simples)", u"1998x1080 (Flat)", u"1998x1080 (Flat)",
     u"1998x1080 (Flat)", u"1998x1080 (ploché)", u"1998x1080 (plana)", u"1998x1080 (Platt)", u"1998x1080 (Düz)",
     u"1998x1080 (Flat)", u"1998x1080 (Kaszeta)"},
    // LabelSampleSize
    {u"Sample Size", u"Объем выборки", u"样本大小", u"取樣大小", u"Samplegröße", u"Taille d’échantillon",
     u"Tamanho da amostra", u"Voorbeeldgrootte", u"샘플 크기", u"サンプルサイズ", u"Velikost vzorku",
     u"Tamaño de la muestra", u"Samplingsstorlek", u"Örnek Boyutu", u"Dimensione campione", u"Rozmiar próbki"},
    // Label24Bit
    {u"24 bit", u"24 бита", u"24 位", u"24 位元", u"24 Bit", u"24\u00A0bits", u"24 bits", u"24 bits", u"24 비트",
     u"24 bit", u"24 bitů", u"24\u00A0bits", u"24 bitar", u"24 bit", u"24 bit", u"24 bity"},
    // LabelFieldOrder
    {u"Field Order", u"Порядок полей", u"场序", u"圖場順序", u"Halbbildreihenfolge", u"Ordre de trame",
     u"Ordem do campo", u"Veldvolgorde", u"필드 순서", u"フィールドオーダー", u"Pořadí polí", u"Orden de campos",
     u"Fältordning", u"Alan Sırası", u"Ordine campi", u"Kolejność pól"},
    // LabelProgressive
    {u"Progressive", u"Прогрессивная развертка", u"逐行", u"漸進式", u"Progressiv", u"Progressif", u"Progressivo",
     u"Progressief", u"프로그레시브", u"プログレッシブ", u"Progresivní", u"Progresivo", u"Progressiv", u"Aşamalı",
     u"Progressivo", u"Wybieranie kolejnoliniowe"},
    // Label48000Hz
    {u"48000 Hz", u"48000 Гц", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz",
     u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz", u"48000 Hz"},
    // LabelBitrate
    {u"Bitrate [Mbps]", u"Скорость [Мбит/с]", u"比特率 [Mbps]", u"位元速率 [Mbps]", u"Bitrate [MBit/s]",
     u"Débit [Mbits/s]", u"Taxa de bits [Mbps]", u"Bitsnelheid [Mbps]", u"비트 전송률 [Mbps]", u"ビットレート [Mbps]",
     u"Datový tok [Mb/s]", u"Velocidad [Mbps]", u"Bithastighet [Mbit/s]", u"Bit Hızı [Mbps]", u"Bitrate [Mbps]",
     u"Szybkość transmisji [Mb/s]"},
    // LabelTarget
    {u"Target", u"Заданная", u"目标", u"目標", u"Ziel", u"Cible", u"Destino", u"Doel", u"목표", u"ターゲット",
     u"Cílový", u"Destino", u"Önskad", u"Hedef", u"Destinazione", u"Docelowa"},
    // LabelMbps
    {u"Mbps", u"Мбит/с", u"Mbps", u"Mbps", u"MBit/s", u"Mbits/s", u"Mbps", u"Mbps", u"Mbps", u"Mbps", u"Mb/s", u"Mbps",
     u"Mbit/s", u"Mbps", u"Mbps", u"Mb/s"},
    // LabelWebsite; the Russian text starts with a Latin capital C (U+0043), not the Cyrillic one
    {u"Ombrix Website", u"Cайт Ombrix", u"Ombrix 网站", u"Ombrix 網站", u"Ombrix-Website", u"Site Web Ombrix",
     u"Website Ombrix", u"Ombrix-website", u"Ombrix 웹 사이트", u"Ombrix の Web サイト", u"Web Ombrix",
     u"Sitio web de Ombrix", u"Ombrix webbplats", u"Ombrix Web Sitesi", u"Sito Web Ombrix", u"Witryna firmy Ombrix"},
    // LabelPackage
    {u"Package", u"Пакет", u"包", u"封包", u"Paket", u"Paquet", u"Pacote", u"Pakket", u"패키지", u"パッケージ",
     u"Balíček", u"Paquete", u"Paket", u"Paket", u"Pacchetto", u"Pakiet"},
    // LabelStandard
    {u"Standard", u"Стандарт", u"标准", u"標準", u"Standard", u"Norme", u"Padrão", u"Standaard", u"표준", u"規格",
     u"Standard", u"Estándar", u"Standard", u"Standart", u"Standard", u"Standard"},
    // LabelInterop
    {u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop",
     u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop", u"Interop"},
    // LabelSmpte
    {u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE",
     u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE", u"SMPTE"},
    // LabelResolution
    {u"Resolution", u"Разрешение", u"分辨率", u"解析度", u"Auflösung", u"Résolution", u"Resolução", u"Resolutie",
     u"해상도", u"解像度", u"Rozlišení", u"Resolución", u"Upplösning", u"Çözünürlük", u"Risoluzione", u"Rozdzielczość"},
    // LabelContentKind
    {u"Content Kind", u"Тип содержимого", u"内容类型", u"內容類型", u"Inhaltsart", u"Type de contenu",
     u"Tipo de conteúdo", u"Soort inhoud", u"콘텐츠 종류", u"コンテンツの種類", u"Druh obsahu", u"Tipo de contenido",
     u"Innehållstyp", u"İçerik Türü", u"Tipo di contenuto", u"Rodzaj treści"},
    // LabelNamingConvention
    {u"Naming Convention", u"Соглашение об именовании", u"命名规范", u"命名規範", u"Namenskonvention",
     u"Convention de nommage", u"Convenção de nomenclatura", u"Naamgevingsconventie", u"명명 규칙", u"命名規則",
     u"Konvence pojmenování", u"Convención de nomenclatura", u"Namngivningskonvention", u"Adlandırma Kuralı",
     u"Convenzione di denominazione", u"Konwencja nazewnictwa"},
    // LabelOff
    {u"Off", u"Выкл.", u"关", u"關", u"Aus", u"Désactivée", u"Desativada", u"Uit", u"끔", u"オフ", u"Vypnuto",
     u"Desactivada", u"Av", u"Kapalı", u"Disattivata", u"Wyłączona"},
    // LabelOn
    {u"On", u"Вкл.", u"开", u"開", u"Ein", u"Activée", u"Ativada", u"Aan", u"켬", u"オン", u"Zapnuto", u"Activada",
     u"På", u"Açık", u"Attivata", u"Włączona"},
    // LabelAudioLanguage
    {u"Audio Language", u"Язык звука", u"音频语言", u"音訊語言", u"Audiosprache", u"Langue audio", u"Idioma do áudio",
     u"Audiotaal", u"오디오 언어", u"オーディオの言語", u"Jazyk zvuku", u"Idioma del audio", u"Ljudspråk", u"Ses Dili",
     u"Lingua audio", u"Język dźwięku"},
    // LabelReelMarkers
    {u"Reel Markers", u"Маркеры части", u"卷标记", u"捲標記", u"Aktmarker", u"Marqueurs de bobine",
     u"Marcadores de rolo", u"Aktemarkeringen", u"릴 마커", u"リールマーカー", u"Značky dílu", u"Marcadores de rollo",
     u"Rullmarkörer", u"Makara İşaretleri", u"Marcatori di rullo", u"Znaczniki rolki"},
    // LabelTerritory
    {u"Territory", u"Территория", u"地区", u"地區", u"Gebiet", u"Territoire", u"Território", u"Gebied", u"지역",
     u"地域", u"Území", u"Territorio", u"Territorium", u"Bölge", u"Territorio", u"Terytorium"},
    // LabelRating
    {u"Rating", u"Возрастной рейтинг", u"分级", u"分級", u"Altersfreigabe", u"Classification", u"Classificação",
     u"Leeftijdsclassificatie", u"등급", u"レーティング", u"Klasifikace", u"Clasificación", u"Åldersgräns",
     u"Derecelendirme", u"Classificazione", u"Kategoria wiekowa"},
    // LabelStudio
    {u"Studio", u"Студия", u"制片公司", u"製片公司", u"Studio", u"Studio", u"Estúdio", u"Studio", u"스튜디오",
     u"スタジオ", u"Studio", u"Estudio", u"Studio", u"Stüdyo", u"Studio", u"Studio"},
    // LabelFacility
    {u"Facility", u"Лаборатория", u"制作机构", u"製作機構", u"Dienstleister", u"Laboratoire", u"Laboratório",
     u"Facilitair bedrijf", u"제작 시설", u"制作施設", u"Zpracovatel", u"Laboratorio", u"Bearbetare", u"Tesis",
     u"Laboratorio", u"Laboratorium"},
    // LabelSubtitles
    {u"Subtitles", u"Субтитры", u"字幕", u"字幕", u"Untertitel", u"Sous-titres", u"Legendas", u"Ondertitels", u"자막",
     u"字幕", u"Titulky", u"Subtítulos", u"Undertexter", u"Altyazılar", u"Sottotitoli", u"Napisy"},
    // LabelSubtitleFile
    {u"Subtitle File", u"Файл субтитров", u"字幕文件", u"字幕檔案", u"Untertiteldatei", u"Fichier de sous-titres",
     u"Arquivo de legendas", u"Ondertitelbestand", u"자막 파일", u"字幕ファイル", u"Soubor titulků",
     u"Archivo de subtítulos", u"Undertextfil", u"Altyazı Dosyası", u"File dei sottotitoli", u"Plik napisów"},
    // LabelSubtitleLanguage
    {u"Subtitle Language", u"Язык субтитров", u"字幕语言", u"字幕語言", u"Untertitelsprache", u"Langue des sous-titres",
     u"Idioma das legendas", u"Ondertiteltaal", u"자막 언어", u"字幕の言語", u"Jazyk titulků",
     u"Idioma de los subtítulos", u"Undertextspråk", u"Altyazı Dili", u"Lingua dei sottotitoli", u"Język napisów"},
    // LabelSubtitleCharset
    {u"Subtitle Character Set", u"Кодировка субтитров", u"字幕字符集", u"字幕字元集", u"Zeichensatz der Untertitel",
     u"Jeu de caractères des sous-titres", u"Conjunto de caracteres das legendas", u"Tekenset van ondertitels",
     u"자막 문자 집합", u"字幕の文字セット", u"Znaková sada titulků", u"Juego de caracteres de los subtítulos",
     u"Teckenuppsättning för undertexter", u"Altyazı Karakter Kümesi", u"Set di caratteri dei sottotitoli",
     u"Zestaw znaków napisów"},
    // LabelSubtitleFont
    {u"Subtitle Font", u"Шрифт субтитров", u"字幕字体", u"字幕字型", u"Untertitelschrift", u"Police des sous-titres",
     u"Fonte das legendas", u"Lettertype van ondertitels", u"자막 글꼴", u"字幕のフォント", u"Písmo titulků",
     u"Fuente de los subtítulos", u"Typsnitt för undertexter", u"Altyazı Yazı Tipi", u"Carattere dei sottotitoli",
     u"Czcionka napisów"},
    // LabelEncrypt
    {u"Encrypt", u"Шифровать", u"加密", u"加密", u"Verschlüsseln", u"Chiffrer", u"Criptografar", u"Versleutelen",
     u"암호화", u"暗号化", u"Šifrovat", u"Cifrar", u"Kryptera", u"Şifrele", u"Crittografa", u"Szyfruj"},
    // LabelEncryptedSummary; French keeps a no-break space before the colon and the semicolon
    {u"Encrypted: AES-128, signed; keys in a DKDM beside the package",
     u"Зашифровано: AES-128, подписано; ключи в DKDM рядом с пакетом", u"已加密：AES-128，已签名；密钥在包旁的 DKDM 中",
     u"已加密：AES-128，已簽署；金鑰在封包旁的 DKDM 中",
     u"Verschlüsselt: AES-128, signiert; Schlüssel in einem DKDM neben dem Paket",
     u"Chiffré\u00A0: AES-128, signé\u00A0; clés dans un DKDM à côté du paquet",
     u"Criptografado: AES-128, assinado; chaves em um DKDM ao lado do pacote",
     u"Versleuteld: AES-128, ondertekend; sleutels in een DKDM naast het pakket",
     u"암호화됨: AES-128, 서명됨; 키는 패키지 옆의 DKDM에 있음",
     u"暗号化済み：AES-128、署名済み、鍵はパッケージの隣の DKDM に格納",
     u"Zašifrováno: AES-128, podepsáno; klíče v DKDM vedle balíčku",
     u"Cifrado: AES-128, firmado; claves en un DKDM junto al paquete",
     u"Krypterat: AES-128, signerat; nycklar i en DKDM bredvid paketet",
     u"Şifreli: AES-128, imzalı; anahtarlar paketin yanındaki DKDM'de",
     u"Crittografato: AES-128, firmato; chiavi in un DKDM accanto al pacchetto",
     u"Zaszyfrowany: AES-128, podpisany; klucze w DKDM obok pakietu"},
}};

}  // namespace

// Depends on nothing but its argument and the constant list, and leaves languageColumn alone, so a
// code can be tested without switching the dialog's language. The pointer goes to strncmp without
// a null check, so it must not be null. English has no entry in the list: "en_US" takes the same
// way out as an unknown code, and the caller cannot tell the two apart from the result.
std::int32_t LanguageColumnFromCode(const char* code) {
    // The listed codes are all different, so at most one entry can match and the order of the
    // search does not affect the result. "tr_TR" fails against twelve entries and matches at index
    // 12. The bound comes from the list itself, so a longer list needs no change in this loop, but
    // it does need one more column in every table row and a higher kColumnCount; without them the
    // new code's column would be rejected by Text.
    for (std::size_t index = 0; index < kLanguageCodes.size(); ++index) {
        // Six bytes: the five letters and the terminator. strncmp stops at the code's own terminator,
        // so a short code is never read past its end.
        if (std::strncmp(code, kLanguageCodes[index], 6) == 0) {
            // Column 0 is English, which the list leaves out, so a position in the list is one
            // less than its column in the table: "ja_JP" at index 8 gives 9, and "pl_PL" at index
            // 14 gives 15, the last column. The narrowing cast loses nothing, as the index stays
            // below 15.
            return static_cast<std::int32_t>(index + 1);
        }
    }
    // The match is on language and region together, with no second try on the language alone.
    // "pt_PT" therefore ends here and gets English, not the pt_BR texts, and so does "de_AT". A
    // bare "de" also fails, because its terminator is compared with the underscore of "de_DE".
    // Zero is a valid column, so the result can be used for a lookup without testing it first.
    return 0;
}

// The column is read at the moment of the call, so the same row can give different texts before
// and after a language change. With languageColumn at 4, LabelHeight gives "Höhe"; at 0 it gives
// "Height". No check is made here: a bad row or a bad stored column raises the exception of the
// two-argument overload.
const char16_t* LabelTable::Text(LabelRow row) { return Text(row, languageColumn); }

// Both overloads end up here, which makes this the one place where indices are checked before the
// table is read. It does not look at languageColumn, so a text can be fetched in a language other
// than the current one. The pointer returned refers to a literal with static storage: the caller
// must not free it, and can keep it without a copy for as long as this module stays loaded.
const char16_t* LabelTable::Text(LabelRow row, std::int32_t column) {
    // A scoped enumeration does not convert to an integer by itself. Casting to its underlying
    // type keeps the value exactly as it is, even when the caller made the LabelRow from a number
    // that names no enumerator, so the test below sees a negative or too large row unchanged.
    const auto rowIndex = static_cast<std::int32_t>(row);
    // The test has to come before the casts to std::size_t further down: there -1 would turn into
    // a huge index, and operator[] of std::array is not required to check it. Row 48 and column 15
    // are the last ones accepted; 49 and 16 are refused. The two constants also give the table its
    // dimensions, so the limits follow the storage when they change. An entry left null inside
    // those dimensions would still pass.
    if (rowIndex < 0 || rowIndex >= kRowCount || column < 0 || column >= kColumnCount) {
        // Both numbers go into the message because the condition does not tell which of them
        // failed: row 49 with column 3 reads "label row 49, column 3 is outside the table". The
        // Boost macro adds the place of the throw to the exception, which can still be caught as
        // std::out_of_range. Bad arguments are reported by this exception and not by a null
        // return.
        BOOST_THROW_EXCEPTION(std::out_of_range("label row " + std::to_string(rowIndex) + ", column " +
                                                std::to_string(column) + " is outside the table"));
    }
    // Both values are known to be non-negative here, so the casts keep them. The row comes first
    // and the column second: LabelOn is row 35 and fr_FR is column 5, so kLabels[35][5] gives
    // "Activée". Swapping the two would still compile, as both indices have the same type.
    return kLabels[static_cast<std::size_t>(rowIndex)][static_cast<std::size_t>(column)];
}

}  // namespace vantrel::plugin
