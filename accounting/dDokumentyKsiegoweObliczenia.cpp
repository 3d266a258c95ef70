#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "accounting/dRejestryVAT.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnDateDisplay.h"

#include <QSet>

// What the lists and forms show of a header beyond its columns, and the per-rate table of its
// VAT amounts.

namespace {

QString Slownik(const QString& sekcja, const QString& klucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && !klucz.isEmpty() ? program->Params.ReadAsString(sekcja, klucz) : QString();
}

// The query's first row of the statement; the query serves every look-up of one header row.
bool Wiersz(TKvnSqlQuery& q, const QString& sql, const QVariantList& params) {
    q.Close();
    q.SQL = {sql};
    q.Params = params;
    q.Open();
    return !q.Eof();
}

// The full number of the document in the query's row of zaklad, definicja, rok, miesiac,
// oryginal, typ, typ_dokum, nr_dokum (and VatKorekta).
QString NumerWiersza(TKvnSqlQuery& q) {
    const auto liczba = [&q](const char* k) { return q.FieldByName(QString::fromLatin1(k)).AsInteger(); };
    const auto tekst = [&q](const char* k) {
        return q.FieldByName(QString::fromLatin1(k)).AsString().trimmed();
    };
    QString numer = NumerDokumentuKsiegowego(nullptr, liczba("ZAKLAD"), liczba("DEFINICJA"), liczba("ROK"),
                                             liczba("MIESIAC"), liczba("ORYGINAL"), tekst("TYP"),
                                             tekst("TYP_DOKUM"), tekst("NR_DOKUM"));
    if (q.FindField(QStringLiteral("VATKOREKTA")) && tekst("VATKOREKTA") == u"T")
        numer += QStringLiteral("/K");
    return numer;
}

const QString kKolumnyNumeru =
    QStringLiteral("zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, VatKorekta");

void Dolacz(QString& tekst, const QString& separator, const QString& dodatek) {
    if (dodatek.isEmpty())
        return;
    if (!tekst.isEmpty())
        tekst += separator;
    tekst += dodatek;
}

} // namespace

void TdmDokumentyKsiegowe::UtworzPolaObliczaneNaglowka() {
    TKvnClientDataSet& h = *FDokumentyKsiegowe;
    const auto pole = [&h](const char* nazwa, KvnFieldType typ, int rozmiar = 0) {
        h.AddField(QString::fromLatin1(nazwa), typ, rozmiar, KvnFieldKind::Calculated);
    };
    constexpr KvnFieldType S = KvnFieldType::String;
    constexpr KvnFieldType K = KvnFieldType::Currency;
    constexpr KvnFieldType B = KvnFieldType::Boolean;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"OpisDokumentu", S, 40},    {"NiezgodnoscStron", S, 1},
                {"OpisSalda", S, 30},        {"SaldoWn", K, 0},
                {"SaldoMa", K, 0},           {"OpisFirmy", S, 100},
                {"OpisOsoby", S, 100},       {"OpisZakladu", S, 100},
                {"OpisKontrahenta", S, 100}, {"OpisFirmyPacZakladu", S, 150},
                {"OpisKorekty", S, 80},      {"KorektaZwykla", B, 0},
                {"KorektaVAT", B, 0},        {"OpisSeriiKorekt", S, 500},
                {"OpisUmowyNFZ", S, 50},     {"OpisUmowyNFZPierwotnej", S, 50},
                {"OpisOddzialuNFZ", S, 50},  {"OpisTypuRachunkuNFZ", S, 150}};
    for (const auto& p : pola)
        pole(p.nazwa, p.typ, p.rozmiar);
    for (const char* kwota : {"BZ", "BZ_VAT", "PoprzednieBZ", "PoprzednieBZ_VAT", "BO_netto", "BZ_netto",
                              "ZaliczkaNetto", "ZaliczkaVat", "ZaliczkaBrutto"})
        pole(kwota, K);
    pole("BladBO", S, 1);
    pole("BladBO_VAT", S, 1);
    h.OnCalcFields = [this](KvnDataSet& d) { NaglowekObliczenia(d); };

    // The per-rate net amounts of section Netto of the header's DANE, one "rate=net" line each.
    TKvnMemoFileDataSet& t = DKNettoVatBrutto;
    t.setObjectName(QStringLiteral("DKNettoVatBrutto"));
    t.AddField(QStringLiteral("Stawka"), S, 1);
    t.AddField(QStringLiteral("Netto"), KvnFieldType::Float);
    t.AddField(QStringLiteral("Opis"), S, 7, KvnFieldKind::Calculated);
    t.AddField(QStringLiteral("Procent"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    t.AddField(QStringLiteral("Vat"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    t.AddField(QStringLiteral("Brutto"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    t.SetDelimiterChar(u'=');
    t.SetSectionName(QStringLiteral("Netto"));
    t.SetKeyField(QStringLiteral("Stawka"));
    t.OnCalcFields = [this](KvnDataSet& d) { NettoVatBruttoObliczenia(d); };
    t.SetDataSource(FsrcDokumentyKsiegowe);
    t.SetDataField(QStringLiteral("DANE"));
}

void TdmDokumentyKsiegowe::NaglowekObliczenia(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QString& wartosc) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        f.SetAsString(wartosc.left(f.Size() > 0 ? f.Size() : wartosc.size()));
    };
    const auto kwota = [&d](const char* nazwa, KvnCurrency wartosc) {
        d.FieldByName(QString::fromLatin1(nazwa)).SetAsCurrency(wartosc);
    };
    const int klucz = Liczba(d, "KLUCZ");
    const int firma = Liczba(d, "FIRMA");
    const int pacjent = Liczba(d, "PACJENT");
    const QString typ = Tekst(d, "TYP");
    auto q = NewQuery();

    QString numer = NumerDokumentuKsiegowego(nullptr, Liczba(d, "ZAKLAD"), Liczba(d, "DEFINICJA"),
                                             Liczba(d, "ROK"), Liczba(d, "MIESIAC"), Liczba(d, "ORYGINAL"),
                                             typ, Tekst(d, "TYP_DOKUM"), Tekst(d, "NR_DOKUM").trimmed());
    if (Tekst(d, "VATKOREKTA") == u"T")
        numer += QStringLiteral("/K");
    ustaw("OpisDokumentu", numer);
    ustaw("NiezgodnoscStron", (KwotaPola(d, "WINIEN") - KwotaPola(d, "MA")).Rounded() != KvnCurrency()
                                  ? QStringLiteral("?")
                                  : QString());
    if (klucz > 0) {
        int rokSalda = FDokumentyKsiegowe->KvnDataSetCustomState()
                           .ReadAsString(QStringLiteral("CALCULATE"), QStringLiteral("ROKSALDA"))
                           .toInt();
        if (rokSalda == 0)
            rokSalda = Liczba(d, "ROK");
        KvnCurrency winien, ma;
        QString opis;
        SaldoDokumentu(klucz, pacjent, firma, rokSalda, winien, ma, q.get(), opis);
        ustaw("OpisSalda", opis);
        kwota("SaldoWn", winien);
        kwota("SaldoMa", ma);
    }

    const QString opisFirmy = firma > 0 ? OpisObiektuZapytaniem(*q, QStringLiteral("K"), firma) : QString();
    const QString opisOsoby =
        pacjent > 0 ? OpisObiektuZapytaniem(*q, QStringLiteral("C"), pacjent) : QString();
    const int zaklad = Liczba(d, "ZAKLAD");
    const QString opisZakladu =
        zaklad > 0 ? OpisObiektuZapytaniem(*q, QStringLiteral("M"), zaklad) : QString();
    ustaw("OpisFirmy", opisFirmy);
    ustaw("OpisOsoby", opisOsoby);
    ustaw("OpisZakladu", opisZakladu);
    ustaw("OpisKontrahenta", opisFirmy + opisOsoby);
    QString razem = opisZakladu;
    Dolacz(razem, QStringLiteral(", "), opisFirmy + opisOsoby);
    ustaw("OpisFirmyPacZakladu", razem);
    if (klucz <= 0)
        return;

    QString korekta;
    bool zwykla = false;
    bool korektaVat = false;
    if (typ != u"V") {
        if (Wiersz(*q,
                   QStringLiteral(
                       "SELECT FIRST 1 %1 FROM DokumentyKsiegowe WHERE VatOrygKlucz = :k ORDER BY klucz")
                       .arg(kKolumnyNumeru),
                   {klucz})) {
            korekta = QStringLiteral("Korekta w ") + NumerWiersza(*q);
            if (!korekta.endsWith(QStringLiteral("/K")))
                korekta += QStringLiteral("/K");
            zwykla = true;
        } else if (typ == u"F" &&
                   FDokumentyKsiegowe->KvnDataSetCustomState().ReadAsString(
                       QStringLiteral("CALCULATE"), QStringLiteral("PODRODZAJ")) == u"ZAL" &&
                   Wiersz(*q, QStringLiteral("SELECT FIRST 1 1 FROM SpecyfikacjaFaktury WHERE Fra_zal = :k"),
                          {klucz})) {
            korekta = QStringLiteral("Zaliczka rozliczona");
        }
        if (Wiersz(
                *q,
                QStringLiteral("SELECT FIRST 1 D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, "
                               "D.typ_dokum, D.nr_dokum FROM DokumentyKsiegowe D JOIN RejestryVAT R ON "
                               "D.Oryginal = R.Klucz WHERE R.Dokument = :k AND R.Wersja = 1 AND D.Typ = 'V'"),
                {klucz})) {
            Dolacz(korekta, QStringLiteral(", "), QStringLiteral("Korekta VAT w ") + NumerWiersza(*q));
            korektaVat = true;
        }
        if (typ == u"K" || typ == u"B") {
            const KvnCurrency bz =
                (KwotaPola(d, "BO") + KwotaPola(d, "WPLATY") - KwotaPola(d, "WYPLATY")).Rounded();
            const KvnCurrency bzVat =
                (KwotaPola(d, "BO_VAT") + KwotaPola(d, "WPLATY_VAT") - KwotaPola(d, "WYPLATY_VAT")).Rounded();
            kwota("BZ", bz);
            kwota("BZ_VAT", bzVat);
            KvnCurrency poprzednie, poprzednieVat;
            if (Wiersz(*q,
                       QStringLiteral(
                           "SELECT FIRST 1 BO, Wplaty, Wyplaty, BO_VAT, Wplaty_VAT, Wyplaty_VAT FROM "
                           "DokumentyKsiegowe WHERE Definicja = :d AND Data_rej < :r ORDER BY Data_rej "
                           "DESC"),
                       {Liczba(d, "DEFINICJA"), d.FieldByName(QStringLiteral("DATA_REJ")).Value()})) {
                const auto k = [&q](int i) { return AsCurrency(q->Fields(i)); };
                poprzednie = (k(0) + k(1) - k(2)).Rounded();
                poprzednieVat = (k(3) + k(4) - k(5)).Rounded();
            }
            kwota("PoprzednieBZ", poprzednie);
            kwota("PoprzednieBZ_VAT", poprzednieVat);
            const auto blad = [](KvnCurrency a, KvnCurrency b) {
                return a.Rounded() != b.Rounded() ? QStringLiteral("?") : QString();
            };
            ustaw("BladBO", blad(poprzednie, KwotaPola(d, "BO")));
            ustaw("BladBO_VAT", blad(poprzednieVat, KwotaPola(d, "BO_VAT")));
            const bool odejmowac =
                Wiersz(*q,
                       QStringLiteral(
                           "SELECT Odejmowac_vat FROM DefinicjeDokKsiegowych WHERE klucz = :k AND rok = :r"),
                       {Liczba(d, "DEFINICJA"), Liczba(d, "ROK")}) &&
                q->Fields(0).AsString().trimmed() == u"T";
            const int znak = odejmowac ? 1 : -1;
            kwota("BO_netto", KwotaPola(d, "BO") + KwotaPola(d, "BO_VAT") * znak);
            kwota("BZ_netto", bz + bzVat * znak);
        }
    } else if (Wiersz(*q, QStringLiteral("SELECT Dokument, Wersja FROM RejestryVAT WHERE Klucz = :k"),
                      {Liczba(d, "ORYGINAL")})) {
        const int dokument = q->Fields(0).AsInteger();
        const int wersja = q->Fields(1).AsInteger();
        if (Wiersz(*q,
                   QStringLiteral(
                       "SELECT FIRST 1 D.zaklad, D.definicja, D.rok, D.miesiac, D.oryginal, D.typ, "
                       "D.typ_dokum, D.nr_dokum FROM DokumentyKsiegowe D JOIN RejestryVAT R ON "
                       "D.Oryginal = R.Klucz WHERE R.Dokument = :d AND R.Wersja = :w AND D.Typ = 'V'"),
                   {dokument, wersja + 1})) {
            korekta = QStringLiteral("Korekta w ") + NumerWiersza(*q);
            korektaVat = true;
        }
    }
    ustaw("OpisKorekty", korekta);
    d.FieldByName(QStringLiteral("KorektaZwykla")).SetAsBoolean(zwykla);
    d.FieldByName(QStringLiteral("KorektaVAT")).SetAsBoolean(korektaVat);

    // The chain of corrected documents, oldest first; a chain that comes back to a document
    // already passed stops there instead of for ever.
    QStringList seria;
    QSet<int> odwiedzone{klucz};
    const QString format = DisplayDateFormat();
    for (int k = Liczba(d, "VATORYGKLUCZ"); k > 0 && !odwiedzone.contains(k);) {
        odwiedzone.insert(k);
        if (!Wiersz(
                *q,
                QStringLiteral("SELECT %1, data_wyst, VatOrygKlucz FROM DokumentyKsiegowe WHERE klucz = :k")
                    .arg(kKolumnyNumeru),
                {k}))
            break;
        seria.prepend(NumerWiersza(*q) + QStringLiteral(" z dn.") +
                      KvnDateDisplay::Text(format, q->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime()));
        k = q->FieldByName(QStringLiteral("VATORYGKLUCZ")).AsInteger();
    }
    ustaw("OpisSeriiKorekt", seria.join(QStringLiteral(", ")));

    if (const int umowa = Liczba(d, "UMOWA_NFZ");
        umowa > 0 &&
        Wiersz(*q, QStringLiteral("SELECT numer, pierwotny_numer FROM Umowy_nfz WHERE klucz = :k"),
               {umowa})) {
        ustaw("OpisUmowyNFZ", q->Fields(0).AsString().trimmed());
        ustaw("OpisUmowyNFZPierwotnej", q->Fields(1).AsString().trimmed());
    }
    ustaw("OpisOddzialuNFZ", Slownik(QStringLiteral("OddzialyNFZ"), Tekst(d, "ODDZIAL_NFZ")));
    ustaw("OpisTypuRachunkuNFZ", Slownik(QStringLiteral("TypyRachunkuNFZ"), Tekst(d, "TYP_RACH_NFZ")));

    if (typ == u"F" &&
        FDokumentyKsiegowe->KvnDataSetCustomState().ReadAsString(QStringLiteral("CALCULATE"),
                                                                 QStringLiteral("PODRODZAJ")) == u"ZAL" &&
        Wiersz(*q,
               QStringLiteral("SELECT SUM(netto), SUM(vat), SUM(brutto) FROM SpecyfikacjaFaktury "
                              "WHERE dokument = :k AND COALESCE(cennik, -1) <> -1"),
               {klucz})) {
        const auto k = [&q](int i) { return AsCurrency(q->Fields(i)); };
        kwota("ZaliczkaNetto", k(0));
        kwota("ZaliczkaVat", k(1));
        kwota("ZaliczkaBrutto", k(2));
    }
}

void TdmDokumentyKsiegowe::NettoVatBruttoObliczenia(KvnDataSet& d) {
    const TKvnClientDataSet& h = *FDokumentyKsiegowe;
    if (!MaWiersz(h))
        return;
    int rok = Liczba(h, "ROKVAT");
    if (rok == 0)
        rok = Liczba(h, "VATROK");
    const QString stawka = d.FieldByName(QStringLiteral("Stawka")).AsString().trimmed();
    if (rok <= 0 || stawka.isEmpty())
        return;
    const QString opis = StawkaVat(rok, stawka);
    d.FieldByName(QStringLiteral("Opis")).SetAsString(opis.left(7));
    const double netto = d.FieldByName(QStringLiteral("Netto")).AsFloat();
    const double procent = ProcentVat(rok, stawka);
    double vat = 0;
    if (procent > 0) {
        d.FieldByName(QStringLiteral("Procent")).SetAsFloat(procent);
        vat = ReadAsCurrency(TKvnParamList(Tekst(h, "DANE")), QStringLiteral("Vat"), stawka).ToDouble();
        d.FieldByName(QStringLiteral("Vat")).SetAsFloat(vat);
    }
    d.FieldByName(QStringLiteral("Brutto")).SetAsFloat(netto + vat);
}
