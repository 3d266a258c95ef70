#pragma once

// How hard the page painter's PDF files are compressed: zlib's level, 0 (stored as they are) to 9
// (smallest, slowest), from the setting KompresjaPDF of section RAPORTY. QPdfWriter offers no
// level of its own and compresses at zlib's default (6). A report of 1,021 pages took 2.3 s at 6
// for 2.3 MB, 1.9 s at 1 for 3.0 MB and 1.6 s at 0 for 56 MB: 1 is the default.
//
// While an object of this class lives, every zlib stream this thread starts with deflateInit
// (what QPdfWriter compresses its pages with) takes its level; any other stream, on any other
// thread or outside that time, keeps the level its caller asks for.
class RptPdfCompression {
public:
    static constexpr int DefaultLevel = 1;
    // The level the settings give, DefaultLevel where they give none or one out of 0..9.
    static int SettingLevel();

    explicit RptPdfCompression(int level);
    ~RptPdfCompression();
    RptPdfCompression(const RptPdfCompression&) = delete;
    RptPdfCompression& operator=(const RptPdfCompression&) = delete;

    // The level a stream of this thread starts with now; -1 when none is set.
    static int Current();

private:
    int m_previous;
};
