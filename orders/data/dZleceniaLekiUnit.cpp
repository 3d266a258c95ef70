#include "orders/data/dZleceniaLekiUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaPozycji[] = {
    {"OpisDaty", S, 10},    {"DrogaPodaniaLeku", S, 30}, {"PoraPodaniaLeku", S, 30},
    {"WykazGodzin", S, 50}, {"ILOSC_J_MIARY", F, 0},     {"ILOSC_W_OPAK", F, 0},
    {"Dawka", F, 0},        {"JestUwaga", S, 1},         {"JM_OPAK", S, 3},
    {"PHI_kod", S, 12},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"OpisGrupy", S, 30},
    {"DrogaPodaniaLeku", S, 30},
    {"PoraPodaniaLeku", S, 30},
    {"WykazGodzin", S, 50},
    {"NazwImie", S, 50},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"Zlc_osobyNazwiskoImie", S, 70},
    {"OpisWaznosci", S, 50},
    {"Stan", F, 0},
    {"Cena", F, 0},
    {"Wartosc", F, 0},
    {"ZlecIlosc", F, 0},
    {"ZlecWartosc", F, 0},
    {"PozWartosc", F, 0},
    {"OpisCo_dni", S, 100},
};

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField& field = f.FieldByName(QString::fromLatin1(name));
    const int size = field.Field ? field.Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field.FValue = value.toString().left(size);
    else
        field.FValue = value;
}

double Ulamek(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsFloat() : 0;
}

QDateTime Czas(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

QString Format(const QDateTime& value, const QString& format) {
    if (!value.isValid())
        return {};
    return KvnFormat::FormatDateTime(format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format, value);
}

QString DataProgramu(const QDateTime& value) {
    return Format(value, DisplayDateFormat());
}

QString DataCzasProgramu(const QDateTime& value) {
    const QString format = DisplayDateTimeFormat();
    return Format(value, format.isEmpty() ? QStringLiteral("yyyy-mm-dd hh:nn") : format);
}

std::unique_ptr<TKvnSqlQuery> Zapytanie() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

// Route, time of day and hours: the texts every drug list shows.
void OpisyPodania(TKvnFields& f) {
    Ustaw(f, "DrogaPodaniaLeku", Slownik("DrogaPodaniaLeku", Tekst(f, "DROGA_PODANIA")));
    Ustaw(f, "PoraPodaniaLeku", Slownik("PoraPodaniaLeku", Tekst(f, "PORA_PODANIA")));
    Ustaw(f, "WykazGodzin", WykazGodzin(Tekst(f, "GODZ_PODANIA")));
}

// The keys a statement of bound lists takes at a time, well below the engine's limit of
// parameters.
constexpr int kKluczyNaRaz = 50;

} // namespace

QStringList KodyListy(const QString& lista) {
    QStringList kody;
    for (const QString& kod : lista.split(u';', Qt::SkipEmptyParts)) {
        const QString k = kod.trimmed();
        if (!k.isEmpty())
            kody << k;
    }
    return kody;
}

int PodaniaNaDobe(const QString& godziny, const QString& pora) {
    const QStringList kody = KodyListy(godziny);
    if (!kody.isEmpty())
        return int(kody.size());
    const QString p = pora.trimmed();
    if (p == u"R" || p == u"P" || p == u"W" || p == u"1")
        return 1;
    if (p == u"O" || p == u"2")
        return 2;
    if (p == u"3")
        return 3;
    if (p == u"4")
        return 4;
    return 0;
}

QString WykazGodzin(const QString& godziny) {
    QString tekst;
    for (const QString& kod : KodyListy(godziny))
        AddText(tekst, QStringLiteral(", "), Slownik("GodzPodaniaLekow", kod));
    return tekst;
}

QString OpisCoDni(int coDni, const QDateTime& ostatniePodanie) {
    QString tekst = QStringLiteral("Lek podawany co dni ") + QString::number(coDni);
    if (ostatniePodanie.isValid()) {
        tekst += kvnCrLf + QStringLiteral("Ostatnie podanie : ") + DataCzasProgramu(ostatniePodanie);
        tekst +=
            kvnCrLf + QStringLiteral("Następne podanie : ") + DataProgramu(ostatniePodanie.addDays(coDni));
    } else {
        tekst += kvnCrLf + QStringLiteral("Lek dotychczas nie był podawany");
    }
    return tekst;
}

QDateTime OstatniePodanie(int pobyt, int produkt) {
    auto q = Zapytanie();
    TdmDataBase::GlobalRequired().QuickExecSQL(
        *q,
        {QStringLiteral("SELECT Max(H.Data) FROM Historia H, PozycjaObrotu P, WMagazynie M"),
         QStringLiteral("WHERE"), QStringLiteral("  H.Pobyt = :pobyt AND H.Rodzaj = 'L' AND"),
         QStringLiteral("  P.Historia = H.Klucz AND M.Klucz = P.WMagazynie AND M.Produkt = :produkt")},
        {pobyt, produkt});
    if (q->IsEmpty() || q->Fields(0).IsNull())
        return {};
    return q->Fields(0).AsDateTime();
}

bool CzytajProdukt(int produkt, TDaneProduktu& dane) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = Zapytanie();
    if (!db.IsRecord(*q,
                     {QStringLiteral("SELECT dawka, ilosc_j_miary, ILOSC_W_OPAK, JM_OPAK FROM produkty"),
                      QStringLiteral("WHERE klucz = :klucz")},
                     {produkt}))
        return false;
    dane.Dawka = q->FieldByName(QStringLiteral("DAWKA")).AsFloat();
    dane.IloscJMiary = q->FieldByName(QStringLiteral("ILOSC_J_MIARY")).AsFloat();
    dane.IloscWOpak = q->FieldByName(QStringLiteral("ILOSC_W_OPAK")).AsFloat();
    dane.JmOpak = Tekst(*q, "JM_OPAK");
    if (db.IsRecord(*q,
                    {QStringLiteral("SELECT * FROM Kody_produktow"),
                     QStringLiteral("WHERE typ = 'PHI' AND produkt = :produkt")},
                    {produkt}))
        dane.PhiKod = Tekst(*q, "KOD");
    return true;
}

void CzytajWgKluczy(TKvnSqlQuery& q, const QString& sql, const QVariantList& przed, const QList<int>& klucze,
                    const QVariantList& po, const std::function<void(TKvnSqlQuery&)>& wiersz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    QStringList znaki;
    for (int i = 0; i < kKluczyNaRaz; ++i)
        znaki << QStringLiteral("?");
    const QString tekst = sql.arg(u'(' + znaki.join(QStringLiteral(", ")) + u')');
    for (qsizetype od = 0; od < klucze.size(); od += kKluczyNaRaz) {
        const QList<int> grupa = klucze.mid(od, kKluczyNaRaz);
        QVariantList params = przed;
        for (int i = 0; i < kKluczyNaRaz; ++i)
            params << grupa.at(std::min<qsizetype>(i, grupa.size() - 1));
        params << po;
        db.QuickExecSQL(q, {tekst}, params);
        for (q.First(); !q.Eof(); q.Next())
            wiersz(q);
    }
}

void DodajPolaPozycjiLekow(KvnDataSet& pozycje) {
    AddFields(pozycje, kPolaPozycji, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void PozycjeLekowOblicz(TKvnFields& f, const TDanePozycjiLekow* dane) {
    OpisyPodania(f);
    Ustaw(f, "JestUwaga", Tekst(f, "DAWKOWANIE").isEmpty() ? QString() : QStringLiteral("!"));
    const int zlecenie = Liczba(f, "ZLECENIE");
    const int pozycja = Liczba(f, "POZYCJA");
    int pierwsza = 0;
    if (dane && dane->PierwszePozycje.contains(zlecenie)) {
        pierwsza = dane->PierwszePozycje.value(zlecenie);
    } else if (zlecenie > 0) {
        auto q = Zapytanie();
        TdmDataBase::GlobalRequired().QuickExecSQL(*q,
                                                   {QStringLiteral("SELECT MIN(pozycja) FROM POZ_ZLEC_LEKOW"),
                                                    QStringLiteral("WHERE zlecenie = :zlecenie")},
                                                   {zlecenie});
        pierwsza = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
    }
    Ustaw(f, "OpisDaty", pozycja > 0 && pozycja == pierwsza ? DataProgramu(Czas(f, "DATA_OD")) : QString());
    const int produkt = Liczba(f, "PRODUKT");
    if (produkt <= 0)
        return;
    TDaneProduktu p;
    const bool jest = dane && dane->Produkty.contains(produkt) ? (p = dane->Produkty.value(produkt), true)
                                                               : CzytajProdukt(produkt, p);
    if (!jest)
        return;
    Ustaw(f, "Dawka", p.Dawka);
    Ustaw(f, "ILOSC_J_MIARY", p.IloscJMiary);
    Ustaw(f, "ILOSC_W_OPAK", p.IloscWOpak);
    Ustaw(f, "JM_OPAK", p.JmOpak);
    if (!p.PhiKod.isEmpty())
        Ustaw(f, "PHI_kod", p.PhiKod);
}

void DodajPolaWykazuZlecLekow(KvnDataSet& wykaz) {
    AddFields(wykaz, kPolaWykazu, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

void WykazZlecLekowOblicz(TKvnFields& f, TStanyWykazuLekow* stany) {
    OpisyPodania(f);
    Ustaw(f, "OpisGrupy", Slownik("GrupyLeku", Tekst(f, "GRUPA")));
    const TKvnFieldsRecord rekord(f);
    Ustaw(f, "NazwImie", NazwiskoImieRekordu(rekord));
    Ustaw(f, "Adres", AdresRekordu(rekord));
    Ustaw(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
    Ustaw(f, "Zlc_osobyNazwiskoImie", Tekst(f, "ZLC_OSOBYNAZWISKO") + u' ' + Tekst(f, "ZLC_OSOBYIMIE"));
    QString waznosc = QStringLiteral("Ważne od  ") + DataProgramu(Czas(f, "DATA"));
    const QDateTime wykonano = Czas(f, "WYK_DATA");
    if (wykonano.isValid())
        waznosc += QStringLiteral("  do  ") + DataProgramu(wykonano);
    Ustaw(f, "OpisWaznosci", waznosc);

    const int produkt = Liczba(f, "PRODUKT");
    if (produkt <= 0)
        return;
    const int magazyn = f.KvnDataSetCustomState
                            ? f.KvnDataSetCustomState->ReadAsInteger(QStringLiteral("CALCULATE"),
                                                                     QStringLiteral("ODDZIAL"), 0)
                            : 0;
    if (magazyn > 0) {
        const auto znany = stany ? stany->Produkty.constFind(produkt)
                                 : QHash<int, TStanyWykazuLekow::Stan>::const_iterator();
        TStanyWykazuLekow::Stan stan;
        if (stany && znany != stany->Produkty.cend()) {
            stan = *znany;
        } else {
            auto q = Zapytanie();
            TdmDataBase::GlobalRequired().QuickExecSQL(
                *q,
                {QStringLiteral("SELECT SUM(ilosc), SUM(Wartosc) FROM WMagazynie"),
                 QStringLiteral("WHERE zaklad = :mag AND produkt = :produkt ")},
                {magazyn, produkt});
            stan.ilosc = q->IsEmpty() ? 0 : q->Fields(0).AsFloat();
            stan.wartosc = q->IsEmpty() ? 0 : q->Fields(1).AsFloat();
            if (stany)
                stany->Produkty.insert(produkt, stan);
        }
        const double ilosc = stan.ilosc;
        const double wartosc = stan.wartosc;
        const double cena = ilosc != 0 ? RoundValue(wartosc / ilosc, 4) : 0;
        const double zuzycie = Ulamek(f, "ZUZYCIE");
        const int podania = PodaniaNaDobe(Tekst(f, "GODZ_PODANIA"), Tekst(f, "PORA_PODANIA"));
        const double pozWartosc = RoundValue(cena * zuzycie, 2);
        Ustaw(f, "Stan", RoundValue(ilosc, 4));
        Ustaw(f, "Wartosc", RoundValue(wartosc, 2));
        Ustaw(f, "Cena", cena);
        Ustaw(f, "ZlecIlosc", RoundValue(podania * zuzycie, 4));
        Ustaw(f, "PozWartosc", pozWartosc);
        Ustaw(f, "ZlecWartosc", RoundValue(podania * pozWartosc, 2));
    }
    const int coDni = Liczba(f, "CO_DNI");
    if (coDni > 0)
        Ustaw(f, "OpisCo_dni", OpisCoDni(coDni, OstatniePodanie(Liczba(f, "POBYT"), produkt)));
}
