#include "pharmacy/import/KvnTabelaPliku.h"
#include "pharmacy/import/KvnWarunekFiltru.h"
#include "pharmacy/import/tests/PlikiImportu.h"
#include "platform/data/KvnField.h"
#include "platform/office/KvnCodePage.h"
#include "platform/office/KvnDbf.h"
#include "platform/office/KvnXls.h"
#include "testsupport/ErrorText.h"
#include "testsupport/SourceTree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A dBase table written by shapelib in the given mark's code page: two products, a deleted one
// between them.
QString ZapiszDbf(const QString& path, const char* mark, const QByteArray& codePage) {
    const KvnShapeLib& api = KvnShapeLib::Api();
    DBFHandle h = api.DBFCreateEx(QFile::encodeName(path).constData(), mark);
    EXPECT_NE(h, nullptr);
    api.DBFAddNativeFieldType(h, "NAZWA", 'C', 30, 0);
    api.DBFAddNativeFieldType(h, "ILOSC", 'N', 8, 0);
    api.DBFAddNativeFieldType(h, "CENA", 'N', 10, 2);
    api.DBFAddNativeFieldType(h, "DATA_W", 'D', 8, 0);
    api.DBFAddNativeFieldType(h, "REFUND", 'L', 1, 0);
    const struct {
        QString nazwa;
        int ilosc;
        double cena;
        const char* data;
        char refund;
    } rows[] = {{QStringLiteral("Żółć łąkowa"), 10, 2.5, "20270331", 'T'},
                {QStringLiteral("Usunięty"), 1, 1, "20270101", 'F'},
                {QStringLiteral("Ślaz"), 3, 12.75, "", 'F'}};
    int r = 0;
    for (const auto& row : rows) {
        api.DBFWriteStringAttribute(h, r, 0, KvnCodePage::Encode(row.nazwa, codePage).constData());
        api.DBFWriteIntegerAttribute(h, r, 1, row.ilosc);
        api.DBFWriteDoubleAttribute(h, r, 2, row.cena);
        // shapelib writes dates only as raw bytes.
        if (*row.data)
            api.DBFWriteAttributeDirectly(h, r, 3, const_cast<char*>(row.data));
        api.DBFWriteLogicalAttribute(h, r, 4, row.refund);
        ++r;
    }
    api.DBFMarkRecordDeleted(h, 1, 1);
    api.DBFClose(h);
    return path;
}

using PlikiImportu::Wiersze;

QStringList Nazwy(const KvnDataSet& ds) {
    QStringList out;
    for (const KvnField* f : ds.Fields())
        out << f->FieldName();
    return out;
}

TEST(TabelePlikowTest, DbfFieldsAndPolishTextsByMark) {
    QTemporaryDir dir;
    struct Case {
        const char* mark;
        QByteArray written;
        QByteArray read;
    } cases[] = {{"LDID/100", "CP852", "CP852"}, {"LDID/200", "CP1250", "CP1250"}, {"", "CP852", "CP852"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        const QString path =
            ZapiszDbf(dir.filePath(QStringLiteral("t%1.dbf").arg(c.read.constData())), c.mark, c.written);
        auto dbf = std::make_unique<KvnDbf>(path, "CP852");
        EXPECT_EQ(dbf->CodePage(), c.read);
        TKvnTabelaPliku ds;
        ds.Otworz(std::move(dbf));
        EXPECT_EQ(Nazwy(ds), (QStringList{u"NAZWA"_qs, u"ILOSC"_qs, u"CENA"_qs, u"DATA_W"_qs, u"REFUND"_qs}));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NAZWA")).DataType(), KvnFieldType::String);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NAZWA")).Size(), 30);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ILOSC")).DataType(), KvnFieldType::Integer);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CENA")).DataType(), KvnFieldType::Float);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA_W")).DataType(), KvnFieldType::Date);
        EXPECT_EQ(ds.RecordCount(), 2); // the deleted record is left out
        ds.First();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NAZWA")).AsString(), u"Żółć łąkowa");
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ILOSC")).AsInteger(), 10);
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("CENA")).AsFloat(), 2.5);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA_W")).AsDateTime().date(), QDate(2027, 3, 31));
        EXPECT_TRUE(ds.FieldByName(QStringLiteral("REFUND")).AsBoolean());
        ds.Next();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("NAZWA")).AsString(), u"Ślaz");
        EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATA_W")).IsNull());
        // Read only: the input is never changed.
        EXPECT_THROW(ds.Edit(), EKvnError);
    }
    EXPECT_EQ(Blad([&] { KvnDbf(dir.filePath(QStringLiteral("brak.dbf")), "CP852"); }),
              u"Brak podanego pliku");
}

// A dBase header promising more than its file holds (8,716,293 records in a file of a few
// hundred bytes) once had every missing record tried, each with the library's error line: it is
// refused at once. A file without its end-of-file mark is whole and reads.
TEST(TabelePlikowTest, DbfWhoseHeaderPromisesMoreThanItsFileIsRefused) {
    QTemporaryDir dir;
    const QString path = ZapiszDbf(dir.filePath(QStringLiteral("wzor.dbf")), "LDID/200", "CP1250");
    QFile wzor(path);
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    const QByteArray whole = wzor.readAll();
    const auto liczba = [&](int at, int bytes) {
        quint32 n = 0;
        for (int i = bytes - 1; i >= 0; --i)
            n = n << 8 | static_cast<unsigned char>(whole[at + i]);
        return n;
    };
    const quint32 naglowek = liczba(8, 2), rekord = liczba(10, 2);
    ASSERT_EQ(liczba(4, 4), 3u);
    const auto zapisz = [&](const char* nazwa, QByteArray bytes) {
        const QString p = dir.filePath(QString::fromLatin1(nazwa));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    };
    const auto zLiczba = [&](int at, int bytes, quint32 value) {
        QByteArray b = whole;
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char(value >> (8 * i) & 0xFF);
        return b;
    };
    const struct {
        const char* nazwa;
        QByteArray bytes;
        quint32 rekordow;
    } cases[] = {
        {"miliony.dbf", zLiczba(4, 4, 8716293), 8716293},
        {"uciety.dbf", whole.left(int(naglowek + 2 * rekord + 5)), 3},
        {"dluzszy.dbf", zLiczba(10, 2, rekord * 3), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const QString p = zapisz(c.nazwa, c.bytes);
        EXPECT_EQ(Blad([&] { KvnDbf(p, "CP852"); }),
                  QStringLiteral("Plik %1 jest uszkodzony lub niepełny: nagłówek zapowiada %2 rekordów, "
                                 "których plik nie zawiera")
                      .arg(p)
                      .arg(c.rekordow));
    }
    // Without the mark of its end the file still holds every record.
    ASSERT_TRUE(whole.endsWith('\x1A') || quint32(whole.size()) == naglowek + 3 * rekord);
    const QString bezZnaku = zapisz("bez_znaku.dbf", whole.left(int(naglowek + 3 * rekord)));
    TKvnTabelaPliku ds;
    ds.Otworz(std::make_unique<KvnDbf>(bezZnaku, "CP852"));
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(TabelePlikowTest, XlsSheetsHeaderSwitchAndCells) {
    KvnXls xls(KvnSourceTree::Path(QStringLiteral("pharmacy/import/tests/data/faktura.xls")));
    EXPECT_EQ(xls.SheetNames(), (QStringList{u"Faktura"_qs, u"Pomocniczy_"_qs, u"Drugi"_qs}));

    auto owned = std::make_unique<KvnXls>(
        KvnSourceTree::Path(QStringLiteral("pharmacy/import/tests/data/faktura.xls")));
    owned->SelectSheet(QStringLiteral("Faktura"), true);
    KvnXls* plik = owned.get();
    TKvnTabelaPliku ds;
    ds.Otworz(std::move(owned));
    EXPECT_EQ(Nazwy(ds), (QStringList{u"KOD"_qs, u"Nazwa"_qs, u"Ilosc"_qs, u"Waznosc"_qs}));
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KOD")).AsString(), u"5909990000017");
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nazwa")).AsString(), u"Żółć łąkowa");
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Ilosc")).DataType(), KvnFieldType::Float);
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("Ilosc")).AsFloat(), 10);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Waznosc")).AsDateTime().date(), QDate(2027, 3, 31));

    // Without the switch the first row is data and the columns are F1, F2, ...
    plik->SelectSheet(QStringLiteral("Faktura"), false);
    ds.OtworzPonownie();
    EXPECT_EQ(Nazwy(ds), (QStringList{u"F1"_qs, u"F2"_qs, u"F3"_qs, u"F4"_qs}));
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("F3")).AsString(), u"Ilosc"); // a text column now

    EXPECT_NE(Blad([&] { plik->SelectSheet(QStringLiteral("Nie ma"), true); }), QString());
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("x.xls")));
    bad.open(QIODevice::WriteOnly);
    bad.write("to nie jest arkusz");
    bad.close();
    EXPECT_NE(Blad([&] { KvnXls(bad.fileName()); }), QString());
}

TEST(TabelePlikowTest, FilterConditions) {
    QTemporaryDir dir;
    TKvnTabelaPliku ds;
    ds.Otworz(std::make_unique<KvnDbf>(ZapiszDbf(dir.filePath(QStringLiteral("f.dbf")), "LDID/200", "CP1250"),
                                       "CP852"));
    struct Case {
        const char* condition;
        QStringList names;
    } cases[] = {
        {"ilosc = 10", {u"Żółć łąkowa"_qs}},
        {"cena > 5", {u"Ślaz"_qs}},
        {"cena >= 2,5 and cena <= 2.5", {u"Żółć łąkowa"_qs}},
        {"nazwa like 'ż%'", {u"Żółć łąkowa"_qs}},
        {"nazwa like '_laz'", {u"Ślaz"_qs}},
        {"not (nazwa = 'ŚLAZ')", {u"Żółć łąkowa"_qs}},
        {"nazwa <> 'x' and (ilosc < 0 or [CENA] > 12)", {u"Ślaz"_qs}},
        {"nazwa = 'O''Brien' or ilosc <> 3", {u"Żółć łąkowa"_qs}},
        // The hint's example, over fields of those names.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        TKvnWarunekFiltru::Zastosuj(ds, QString::fromUtf8(c.condition));
        QStringList names;
        for (ds.First(); !ds.Eof(); ds.Next())
            names << ds.FieldByName(QStringLiteral("NAZWA")).AsString();
        EXPECT_EQ(names, c.names);
    }
    TKvnWarunekFiltru::Zastosuj(ds, {});
    EXPECT_EQ(ds.RecordCount(), 2);

    for (const char* bad : {"nazwa = 'abc", "nazwa =", "(ilosc = 1", "brak = 1", "ilosc ! 1",
                            "nazwa like cena", "ilosc = 1 ilosc"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(Blad([&] {
                        TKvnWarunekFiltru::Zastosuj(ds, QString::fromLatin1(bad));
                    }).startsWith(u"Niepoprawny warunek filtrowania: "));
    }
}

TEST(TabelePlikowTest, FilterHintExample) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.dbf"));
    const KvnShapeLib& api = KvnShapeLib::Api();
    DBFHandle h = api.DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
    api.DBFAddNativeFieldType(h, "POLE1", 'C', 10, 0);
    api.DBFAddNativeFieldType(h, "POLE2", 'C', 10, 0);
    api.DBFAddNativeFieldType(h, "POLE3", 'N', 5, 0);
    const struct {
        const char* p1;
        const char* p2;
        int p3;
    } rows[] = {{"abc", "xyz", 1}, {"abc", "yyy", 9}, {"abc", "yyy", 2}, {"abd", "xa", 9}};
    for (int r = 0; r < 4; ++r) {
        api.DBFWriteStringAttribute(h, r, 0, rows[r].p1);
        api.DBFWriteStringAttribute(h, r, 1, rows[r].p2);
        api.DBFWriteIntegerAttribute(h, r, 2, rows[r].p3);
    }
    api.DBFClose(h);
    TKvnTabelaPliku ds;
    ds.Otworz(std::make_unique<KvnDbf>(path, "CP852"));
    TKvnWarunekFiltru::Zastosuj(ds, QStringLiteral("pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5)"));
    EXPECT_EQ(Wiersze(ds), (QStringList{u"abc|xyz|1"_qs, u"abc|yyy|9"_qs}));
}

} // namespace
