#include "nfz/register/dKomunikacjaNFZ.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/dKomunikacjaNFZUnit.h"
#include "platform/core/KvnError.h"

namespace {

// Every column but the text and the installation, and the audit the dataset fills.
const QString kKolumnyListy = QStringLiteral(
    "KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, OKRES_OD, OKRES_DO, ROK, MIESIAC, NAZWAPLIKU, "
    "NUMER_POTW_PRZES, ADRESMAIL, UMOWA_NFZ, ID_SPRAW, RODZAJ_NALICZEN, KLUCZ_DOD");
const QString kSciezkaNamespace = QStringLiteral("/xml/swd-platnik/1");
const QString kSekcjaNFZ = QStringLiteral("NFZ");

TKvnClientDataSet* NowyZbior(QObject* owner, const QString& name) {
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* d = NowyZbiorRejestru(owner, name, provider);
    d->KvnCalcMode = kvncmOnDataSet;
    d->AddField(QStringLiteral("OpisTypu"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    d->AddField(QStringLiteral("OpisMiesiaca"), KvnFieldType::String, 20, KvnFieldKind::Calculated);
    d->AddField(QStringLiteral("OpisKierunku"), KvnFieldType::String, 15, KvnFieldKind::Calculated);
    d->SetKvnCalcDependency({QStringLiteral("OpisTypu=Typ"), QStringLiteral("OpisKierunku=Kierunek"),
                             QStringLiteral("OpisMiesiaca=Miesiac")});
    d->OnCalcFields = [d](KvnDataSet&) { KomunikacjaNFZOblicz(d->KvnFields()); };
    d->AfterOpen = [](KvnDataSet& data) { UstawFormatDaty(data); };
    return d;
}

// The contract is the text before the first ";" when it is a number.
int Umowa(const TKvnOpenDataObject& o) {
    bool ok = false;
    const int umowa = Tekst(o, "UmowaNFZ").section(u';', 0, 0).trimmed().toInt(&ok);
    return ok ? umowa : 0;
}

struct Warunki {
    QStringList sql;
    QVariantList parametry;

    void Dodaj(const QString& warunek, const QVariantList& wartosci = {}) {
        sql << warunek;
        parametry << wartosci;
    }
};

void WarunekKierunkuTypu(const TKvnOpenDataObject& o, Warunki& w) {
    if (const QString kierunek = Tekst(o, "Kierunek"); !kierunek.isEmpty())
        w.Dodaj(QStringLiteral("KIERUNEK = ?"), {kierunek});
    if (const QString typ = Tekst(o, "Typ"); !typ.isEmpty())
        w.Dodaj(QStringLiteral("TYP = ?"), {typ});
}

QString Placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString Ustawienie(const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->IniFile.ReadAsString(kSekcjaNFZ, key).trimmed() : QString();
}

QString Domena(const QString& key) {
    QString domena = Ustawienie(key);
    while (domena.endsWith(u'/'))
        domena.chop(1);
    if (domena.isEmpty()) {
        throw EKvnError(
            QStringLiteral("Brak ustawienia %1 w sekcji [NFZ] pliku ustawień: bez niego nie można "
                           "utworzyć komunikatu dla NFZ")
                .arg(key));
    }
    return domena;
}

QString NamespaceZ(const QString& key) {
    return Domena(key) + kSciezkaNamespace;
}

// The attribute only when its value is not blank; a prefixed name takes the namespace the
// prefix is declared for on the node or above.
void Atrybut(const XmlNode& node, const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    if (!name.contains(u':')) {
        SetNodeAttribute(node, name, value);
        return;
    }
    XmlBoundNode(node, nullptr).SetAttribute(name, value);
}

QString Zmienna(const char* section, const char* key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr
               ? program->Variables.ReadAsString(QString::fromLatin1(section), QString::fromLatin1(key))
               : QString();
}

} // namespace

TdmKomunikacjaNFZ::TdmKomunikacjaNFZ(QObject* owner) : QObject(owner) {
    m_komunikacja = NowyZbior(this, QStringLiteral("KomunikacjaNFZ"));
    m_komunikat = NowyZbior(this, QStringLiteral("KomunikatNFZ"));
    m_wykaz = NowyZbior(this, QStringLiteral("WykazKomunikatowNFZ"));
}

TdmKomunikacjaNFZ::~TdmKomunikacjaNFZ() = default;

void TdmKomunikacjaNFZ::OpenList(TKvnClientDataSet& ADataSet, const QString& AColumns,
                                 const QStringList& AWarunki, const QVariantList& AParametry) {
    QStringList sql = {QStringLiteral("SELECT %1 FROM KomunikacjaNFZ").arg(AColumns)};
    // No condition opens no rows: the register of every kind and year is never what a list wants.
    sql << QStringLiteral("WHERE ") +
               (AWarunki.isEmpty() ? QStringLiteral("1 = 0") : AWarunki.join(QStringLiteral(" AND ")));
    ADataSet.Close();
    ADataSet.QuickExecSQL(sql, AParametry);
}

void TdmKomunikacjaNFZ::KomunikacjaNFZOtworz(TKvnOpenDataObject& AOpenDataObject) {
    const TKvnOpenDataObject& o = AOpenDataObject;
    Warunki w;
    if (const int umowa = Umowa(o); umowa > 0)
        w.Dodaj(QStringLiteral("UMOWA_NFZ = ?"), {umowa});
    const int rok = Liczba(o, "RokNFZ");
    const int miesiac = Liczba(o, "Miesiac");
    if (rok >= 1 && miesiac >= 1) {
        const QDate od = PeriodFirstDay(rok, miesiac);
        const QDate dzienPo = PeriodLastDay(rok, miesiac).addDays(1);
        w.Dodaj(QStringLiteral("((ROK = ? AND MIESIAC = ?) OR (OKRES_OD IS NOT NULL AND OKRES_OD < ? AND "
                               "OKRES_DO IS NOT NULL AND OKRES_DO >= ?))"),
                {rok, miesiac, QDateTime(dzienPo, QTime(0, 0)), QDateTime(od, QTime(0, 0))});
    } else if (rok > 0) {
        w.Dodaj(QStringLiteral("(ROK = ? OR EXTRACT(YEAR FROM OKRES_OD) = ?)"), {rok, rok});
    } else if (miesiac > 0) {
        w.Dodaj(QStringLiteral("(MIESIAC = ? OR EXTRACT(MONTH FROM OKRES_OD) = ?)"), {miesiac, miesiac});
    }
    WarunekKierunkuTypu(o, w);
    OpenList(*m_komunikacja, kKolumnyListy, w.sql, w.parametry);
}

void TdmKomunikacjaNFZ::WykazKomunikatowNFZOtworz(TKvnOpenDataObject& AOpenDataObject) {
    const TKvnOpenDataObject& o = AOpenDataObject;
    const QString rodzajDanych = Tekst(o, "RodzajDanych");
    const QStringList rodzaje =
        rodzajDanych.isEmpty() ? QStringList() : RodzajeDanychKomunikatu(rodzajDanych);
    Warunki w;
    if (const int umowa = Umowa(o); umowa > 0)
        w.Dodaj(QStringLiteral("UMOWA_NFZ = ?"), {umowa});
    if (const int rok = Liczba(o, "RokNFZ"); rok > 0)
        w.Dodaj(QStringLiteral("ROK = ?"), {rok});
    if (const int miesiac = Liczba(o, "Miesiac"); miesiac > 0)
        w.Dodaj(QStringLiteral("MIESIAC = ?"), {miesiac});
    WarunekKierunkuTypu(o, w);
    // A kind of data alone names no report: the list stays empty, as with no condition at all.
    if (w.sql.isEmpty()) {
        OpenList(*m_wykaz, kKolumnyListy, {}, {});
        return;
    }
    QVariantList kody;
    for (const QString& rodzaj : rodzaje)
        kody << rodzaj;
    const QString wRodzajach = QStringLiteral("RODZAJ_NALICZEN IN (%1)").arg(Placeholders(kody.size()));
    Warunki rodzaj;
    if (!rodzaje.isEmpty())
        rodzaj.Dodaj(wRodzajach, kody);

    if (Logiczne(o, "OstatniaWersja")) {
        const auto najwiekszy = [&](const Warunki& dodatkowe) {
            auto query = NewQuery();
            QStringList warunki = w.sql + dodatkowe.sql;
            QStringList sql = {QStringLiteral("SELECT MAX(NUMER) FROM KomunikacjaNFZ")};
            sql << KlauzulaWhere(warunki);
            const std::optional<TKvnRecordField> max =
                QuickExecSQL(*query, sql, w.parametry + dodatkowe.parametry, QStringLiteral("MAX"));
            return max ? max->AsInteger() : 0;
        };
        int numer = najwiekszy(rodzaj);
        if (numer == 0)
            numer = najwiekszy({});
        if (numer > 0)
            w.Dodaj(QStringLiteral("NUMER = ?"), {numer});
    } else if (!rodzaje.isEmpty()) {
        rodzaj = {};
        rodzaj.Dodaj(QStringLiteral("(%1 OR RODZAJ_NALICZEN IS NULL)").arg(wRodzajach), kody);
    }
    OpenList(*m_wykaz, kKolumnyListy, w.sql + rodzaj.sql, w.parametry + rodzaj.parametry);
}

void TdmKomunikacjaNFZ::WykazKomunikatowNFZOtworz(int AFaktura) {
    if (AFaktura <= 0)
        return;
    OpenList(*m_wykaz, kKolumnyListy, {QStringLiteral("KLUCZ_DOD = ?")}, {AFaktura});
}

QString TdmKomunikacjaNFZ::WykazKomunikatowNFZXML() const {
    if (!MaWiersz(*m_wykaz))
        return {};
    auto query = NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT XML FROM KomunikacjaNFZ WHERE KLUCZ = ?"),
                m_wykaz->FieldByName(QStringLiteral("KLUCZ")).AsInteger()))
        return {};
    return TranslatePolish(query->FieldByName(QStringLiteral("XML")).AsString(), false);
}

void TdmKomunikacjaNFZ::OpenOne(const QStringList& AWarunki, const QVariantList& AParametry) {
    OpenList(*m_komunikat, QStringLiteral("*"), AWarunki, AParametry);
}

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(int AKlucz) {
    OpenOne({QStringLiteral("KLUCZ = ?")}, {AKlucz});
}

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(const QString& ARodzaj, int ANumer) {
    OpenOne({QStringLiteral("TYP = ?"), QStringLiteral("NUMER = ?")}, {ARodzaj, ANumer});
}

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(const QString& ARodzaj, const QString& ASciezka,
                                           const QString& APotwierdzenie) {
    m_komunikat->Close();
    bool ok = false;
    const int potwierdzenie = APotwierdzenie.trimmed().toInt(&ok);
    if (!ARodzaj.isEmpty() && !APotwierdzenie.isEmpty() && ok)
        OpenOne({QStringLiteral("TYP = ?"), QStringLiteral("NUMER_POTW_PRZES = ?")},
                {ARodzaj, potwierdzenie});
    if ((!m_komunikat->Active() || m_komunikat->IsEmpty()) && !ASciezka.isEmpty())
        OpenOne({QStringLiteral("TYP = ?"), QStringLiteral("NAZWAPLIKU LIKE ?")},
                {ARodzaj, QStringLiteral("%") + ASciezka + QStringLiteral("%")});
}

void TdmKomunikacjaNFZ::KomunikatNFZNowy() {
    const int klucz = FetchKey(QStringLiteral("DAJ_KOMUNIKACJENFZ"));
    if (!m_komunikat->Active())
        KomunikatNFZOtworz(klucz);
    m_komunikat->Append();
    m_komunikat->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
}

void TdmKomunikacjaNFZ::KomunikatNFZZapisz() {
    FKomunikatNFZState = m_komunikat->State();
    if (!Edytowany(*m_komunikat))
        return;
    WTransakcji(this, [this] {
        m_komunikat->Post();
        m_komunikat->ApplyUpdates(0);
    });
}

void TdmKomunikacjaNFZ::KomunikatNFZAnuluj() {
    FKomunikatNFZState = m_komunikat->State();
    if (Edytowany(*m_komunikat))
        AnulujWiersz(*m_komunikat);
}

void TdmKomunikacjaNFZ::KomunikatNFZUsun() {
    UsunWiersz(this, *m_komunikat);
}

void TdmKomunikacjaNFZ::KomunikatNFZWyczysc() {
    m_komunikat->Close();
}

qint64 TdmKomunikacjaNFZ::NumerKomunikatu(TdmDataBase& ADataBase, const QString& ARodzaj) {
    TKvnNumerator numerator(ADataBase);
    return numerator.Next(QStringLiteral("KOMUNIKACJANFZ.") + ARodzaj, [&]() -> qint64 {
        auto query = ADataBase.NewQuery();
        const std::optional<TKvnRecordField> max = ADataBase.QuickExecSQL(
            *query, {QStringLiteral("SELECT MAX(NUMER) FROM KomunikacjaNFZ WHERE TYP = :typ")}, {ARodzaj},
            QStringLiteral("MAX"));
        return max ? max->AsInteger() : 0;
    });
}

void TdmKomunikacjaNFZ::AktywacjaXML(XmlDocument& XMLDokument) {
    // A new document rather than the old one emptied: the old one's nodes are freed with it and
    // every handle to them learns so.
    XMLDokument = XmlDocument();
}

QString TdmKomunikacjaNFZ::NamespaceCentrum() {
    return NamespaceZ(QStringLiteral("DomenaCentrum"));
}

QString TdmKomunikacjaNFZ::NamespaceNFZ() {
    return NamespaceZ(QStringLiteral("DomenaNFZ"));
}

QString TdmKomunikacjaNFZ::DomenaNFZ() {
    return Domena(QStringLiteral("DomenaNFZ"));
}

void TdmKomunikacjaNFZ::DajNameSpace(XmlNode ANode) {
    const QString centrum = NamespaceCentrum();
    const QString nfz = NamespaceNFZ();
    // A root made in the default namespace has it declared already.
    if (ANode.NamespaceUri() != centrum)
        ANode.DeclareNamespace(QString(), centrum);
    ANode.DeclareNamespace(QStringLiteral("nfz"), nfz);
}

QString TdmKomunikacjaNFZ::InfoAplikacji() {
    return QStringLiteral("VORN Sp. z o.o.; wersja ") + QString::number(1.0, 'f', 2);
}

QString TdmKomunikacjaNFZ::InfoKontaktu() {
    return Ustawienie(QStringLiteral("TelefonKontaktowy"));
}

void TdmKomunikacjaNFZ::XMLDaneOgolneKomunikatu(XmlNode ANode, TKvnSqlQuery& AQuery, const QString& vTyp,
                                                const QString& vNumer, const QString& vWersja,
                                                const QString& vWersjaNFZ, bool DajWersje, bool RachunekRef,
                                                QString id_odb, QString id_nad, QString id_inst_nad,
                                                bool ADajObszar, const QString& AObszar, bool AFaktura) {
    const TKvnProgram* program = TKvnProgram::Current();
    const int firma = program != nullptr ? program->Variables.ReadAsInteger(QStringLiteral("Firma"),
                                                                            QStringLiteral("Klucz"), 0)
                                         : 0;
    QuickExecSQL(AQuery, {QStringLiteral("SELECT * FROM Firmy WHERE klucz = :klucz")}, {firma});
    if (id_odb.isEmpty())
        id_odb = Zmienna("Domyslne", "KCh");
    if (id_nad.isEmpty() && !AQuery.IsEmpty())
        id_nad = Tekst(AQuery, "KOD_SWIADCZ");
    if (id_inst_nad.isEmpty())
        id_inst_nad = Zmienna("Firma", "InstalacjaRUMDlugi");

    Atrybut(ANode, QStringLiteral("typ"), vTyp);
    if (ADajObszar)
        Atrybut(ANode, QStringLiteral("obszar"), AObszar);
    Atrybut(ANode, QStringLiteral("wersja"), vWersja);
    if (DajWersje)
        Atrybut(ANode, QStringLiteral("nfz:wersja"), vWersjaNFZ);
    Atrybut(ANode, AFaktura ? QStringLiteral("oddz-nfz") : QStringLiteral("id-odb"), id_odb);
    const auto kodInstalacjaNumer = [&](const char* kod, const char* instalacja) {
        Atrybut(ANode, QString::fromLatin1(kod), id_nad);
        Atrybut(ANode, QString::fromLatin1(instalacja), id_inst_nad);
        Atrybut(ANode, QStringLiteral("nr-gen"), vNumer);
    };
    if (vTyp == u"FZX")
        kodInstalacjaNumer("kod-swd", "id-inst");
    else if (!RachunekRef)
        kodInstalacjaNumer("id-nad", "id-inst-nad");
    else if (!AFaktura)
        Atrybut(ANode, QStringLiteral("id-swd"), id_nad);
    else
        kodInstalacjaNumer("kod-swd", "id-inst");
    Atrybut(ANode, QStringLiteral("czas-gen"), DateTimeToXML(ServerTime()));
    if (RachunekRef)
        Atrybut(ANode, QStringLiteral("info-aplik-nad"), InfoAplikacji());
    else if (!AFaktura)
        Atrybut(ANode, QStringLiteral("nfz:info-aplik-nad"), InfoAplikacji());
    if (!AFaktura && RachunekRef)
        Atrybut(ANode, QStringLiteral("info-kontakt-nad"), InfoKontaktu());
    else if (!AFaktura)
        Atrybut(ANode, QStringLiteral("nfz:info-kontakt-nad"), InfoKontaktu());
}
