#include "pharmacy/import/dImport.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"

namespace {

const QString kSchemat = QStringLiteral("SCHEMAT");
const QString kPolaczenia = QStringLiteral("POLACZENIA");

} // namespace

const QStringList& TdmImport::StrukturaDanych() {
    static const QStringList lines = {
        QStringLiteral("FORMATDATY;S;1;OGOLNE;FORMATDATY"),
        QStringLiteral("USUWANIEPOODCZYCIE;S;1;OGOLNE;USUWANIEPOODCZYCIE"),
        QStringLiteral("SEPARATOR;S;1;OGOLNE;SEPARATOR"),
        QStringLiteral("LEGENDA;S;1;OGOLNE;LEGENDA"),
        QStringLiteral("TypDanych;S;1;SCHEMAT;TypDanych"),
        QStringLiteral("Kodowanie;S;1;SCHEMAT;Kodowanie"),
        QStringLiteral("SeparatorDziesietny;S;1;SCHEMAT;SeparatorDziesietny"),
        QStringLiteral("Naglowek;U;0;SCHEMAT;Naglowek"),
        QStringLiteral("Pola;U;0;SCHEMAT;Pola"),
        QStringLiteral("Podsumowanie;U;0;SCHEMAT;Podsumowanie"),
        QStringLiteral("FORMATDATYPRZELEWOW;S;15;SCHEMAT;FORMATDATY"),
        QStringLiteral("SYMBOLFAKTURY;S;40;SCHEMAT;SYMBOLFAKTURY"),
    };
    return lines;
}

TdmImport::TdmImport(QObject* owner) : QObject(owner) {
    m_schematy = NowyZbiorRejestru(this, QStringLiteral("SchematyImportu"), m_provider);
    m_schematy->BeforePost = [](KvnDataSet& d) {
        if (Tekst(d, "NAZWA").isEmpty())
            throw EKvnError(QStringLiteral("Brak nazwy schematu"));
    };
    m_srcSchematy = new KvnDataSource(this);
    m_srcSchematy->setObjectName(QStringLiteral("srcSchematyImportu"));
    m_srcSchematy->SetDataSet(m_schematy);

    m_polaczenia = new TKvnMemoFileDataSet(this);
    m_polaczenia->setObjectName(QStringLiteral("PolaczeniaSchematu"));
    m_polaczenia->AddField(QStringLiteral("PoleDocelowe"), KvnFieldType::String, 30, KvnFieldKind::Data);
    m_polaczenia->AddField(QStringLiteral("PoleZrodlowe"), KvnFieldType::String, 30, KvnFieldKind::Data);
    m_polaczenia->SetDelimiterChar(u'=');
    m_polaczenia->SetSectionName(kPolaczenia);
    // The targets are the import's: the user maps them and adds none.
    m_polaczenia->BeforeInsert = [this](KvnDataSet&) {
        if (!m_polaczenia->LoadingData())
            throw EKvnAbort();
    };
    m_polaczenia->SetDataSource(m_srcSchematy);
    m_polaczenia->SetDataField(kSchemat);

    m_dane = new TKvnMemoRecordDataSet(this);
    m_dane->setObjectName(QStringLiteral("DaneSchematu"));
    m_dane->SetKvnMemoStructure(StrukturaDanych());
    m_dane->KvnCreateFieldStructure(nullptr, nullptr);
    m_dane->Close();
    m_dane->SetDataSource(m_srcSchematy);
    m_dane->SetDataField(kSchemat);
}

TdmImport::~TdmImport() = default;

void TdmImport::SchematyImportuOtworz(const QString& ATyp, const QString& ARodzaj) {
    m_typ = ATyp;
    m_rodzaj = ARodzaj;
    QStringList sql = {QStringLiteral("SELECT * FROM SchematyImportu WHERE TypSchematu = :typ")};
    QVariantList params = {ATyp};
    if (!ARodzaj.isEmpty()) {
        sql << QStringLiteral("AND Rodzaj = :rodzaj");
        params << ARodzaj;
    }
    sql << QStringLiteral("ORDER BY Nazwa");
    m_schematy->SetProvider(m_provider);
    m_schematy->QuickExecSQL(sql, params);
}

void TdmImport::SchematyImportuAppend() {
    const int klucz = FetchKey(QStringLiteral("DAJ_SCHEMATYIMPORTU"));
    if (!m_schematy->Active())
        SchematyImportuOtworz(m_typ, m_rodzaj);
    m_schematy->Append();
    m_schematy->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    m_schematy->FieldByName(QStringLiteral("TYPSCHEMATU")).SetAsString(m_typ);
    if (!m_rodzaj.isEmpty())
        m_schematy->FieldByName(QStringLiteral("RODZAJ")).SetAsString(m_rodzaj);
}

void TdmImport::SchematyImportuZapisz() {
    if (Edytowany(*m_schematy))
        m_schematy->Post();
    if (m_schematy->ChangeCount() > 0)
        m_schematy->ApplyUpdates(0);
}

void TdmImport::SchematyImportuAnuluj() {
    KvnRegisterDataSet(this, *m_schematy).Cancel();
}

void TdmImport::SchematyImportuUsun() {
    if (!MaWiersz(*m_schematy))
        return;
    m_schematy->Delete();
    m_schematy->ApplyUpdates(0);
}

bool TdmImport::JestSchemat() const {
    return MaWiersz(*m_schematy) && Klucz() > 0;
}

int TdmImport::Klucz() const {
    return MaWiersz(*m_schematy) ? m_schematy->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
}

TKvnParamList TdmImport::Schemat() const {
    return MaWiersz(*m_schematy) ? TKvnParamList(m_schematy->FieldByName(kSchemat).AsString())
                                 : TKvnParamList();
}

QString TdmImport::PoleZrodlowe(const QString& APoleDocelowe) const {
    if (!JestSchemat())
        return {};
    return Schemat().ReadAsString(kPolaczenia, APoleDocelowe);
}

QString TdmImport::Ustawienie(const QString& ASekcja, const QString& AKlucz) const {
    return JestSchemat() ? Schemat().ReadAsString(ASekcja, AKlucz).trimmed() : QString();
}

void TdmImport::ZapiszPolaczenia(const QStringList& ACele, bool AZachowajZrodla) {
    TKvnParamList schemat = Schemat();
    QStringList lines;
    for (const QString& cel : ACele) {
        if (cel.trimmed().isEmpty())
            continue;
        const QString zrodlo = AZachowajZrodla ? schemat.ReadAsString(kPolaczenia, cel.trimmed()) : QString();
        lines << cel.trimmed() + u'=' + zrodlo;
    }
    schemat.SetSection(kPolaczenia, lines, aplmClear);
    DoEdycji(*m_schematy);
    m_schematy->FieldByName(kSchemat).SetAsString(schemat.WriteToStrings().join(u'\n'));
}
