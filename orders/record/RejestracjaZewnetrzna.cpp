#include "orders/record/RejestracjaZewnetrzna.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/data/KvnDataSet.h"

#include <utility>

namespace {

bool PoleDaty(const KvnField& f) {
    switch (f.DataType()) {
    case KvnFieldType::Date:
    case KvnFieldType::DateTime:
    case KvnFieldType::Time:
        return true;
    default:
        return false;
    }
}

QDate JakoData(const QString& AText) {
    for (const int tryb : {0, 1, 2})
        if (const QDate d = TextToDate(AText.trimmed(), tryb); d.isValid())
            return d;
    return {};
}

struct TMiejsce {
    KvnDataSet* zbior = nullptr;
    KvnField* pole = nullptr;
    // A memo value with no field of its own: its section and key in DANE.
    QString sekcja;
    QString klucz;
};

// Where a request's source and field name point to; nothing for an unknown source or field.
TMiejsce Znajdz(const KvnDataSet& AHistoria, TKvnMemoRecordDataSet* AMemo, const QVariantList& AArgs) {
    TMiejsce m;
    if (AArgs.size() < 2 || !MaWiersz(AHistoria))
        return m;
    const QString zrodlo = AArgs.at(0).toString().trimmed().toUpper();
    const QString nazwa = AArgs.at(1).toString().trimmed();
    if (zrodlo == u"HISTORIA") {
        m.zbior = const_cast<KvnDataSet*>(&AHistoria);
        m.pole = m.zbior->FindField(nazwa);
        return m;
    }
    if (zrodlo != u"MEMO")
        return m;
    m.zbior = AMemo;
    if (AMemo)
        m.pole = AMemo->FindField(nazwa);
    if (m.pole || !nazwa.contains(u';'))
        return m;
    m.sekcja = nazwa.section(u';', 0, 0).trimmed();
    m.klucz = nazwa.section(u';', 1).trimmed();
    if (AMemo) {
        const TKvnMemoRecordFields& pola = AMemo->KvnRecordFields();
        for (int i = 0; i < pola.Count(); ++i) {
            const TKvnMemoRecordField* p = pola.RField(i);
            if (p->Field && p->SectionName.compare(m.sekcja, Qt::CaseInsensitive) == 0 &&
                p->KeyName.compare(m.klucz, Qt::CaseInsensitive) == 0) {
                m.pole = p->Field;
                return m;
            }
        }
    }
    return m;
}

} // namespace

TRejestracjaZewnetrzna::~TRejestracjaZewnetrzna() {
    try {
        Odlacz();
    } catch (...) {
        // A package failing while the window goes cannot keep it.
    }
}

void TRejestracjaZewnetrzna::Podlacz(const QString& AIdent, QObject* AForm, TKvnOpenDataObject* AObiekt,
                                     const TOnFormFunctionCall& AZapis, const TOnFormDataCall& AOdczyt) {
    Odlacz();
    FIdentZewnetrzny = AIdent.trimmed();
    if (FIdentZewnetrzny.isEmpty())
        return;
    ExtFormInstall(FIdentZewnetrzny, AForm, AObiekt, AZapis, AOdczyt, FFunkcjeZewnetrzne);
    if (!FFunkcjeZewnetrzne.isEmpty())
        m_forma = AForm;
}

void TRejestracjaZewnetrzna::Odlacz() {
    QObject* forma = std::exchange(m_forma, nullptr);
    const QString ident = std::exchange(FIdentZewnetrzny, QString());
    const bool zarejestrowany = !FFunkcjeZewnetrzne.isEmpty();
    FFunkcjeZewnetrzne.clear();
    if (zarejestrowany && forma)
        ExtFormUnInstall(ident, forma, true);
}

void TRejestracjaZewnetrzna::Zdarzenie(const QString& AZdarzenie) const {
    if (m_forma && !FFunkcjeZewnetrzne.isEmpty() && FFunkcjeZewnetrzne.contains(AZdarzenie))
        ExtFormEvent(FIdentZewnetrzny, AZdarzenie, m_forma, {});
}

void TRejestracjaZewnetrzna::ZapiszPole(KvnDataSet& AHistoria, TKvnMemoRecordDataSet* AMemo,
                                        const QVariantList& AArgs) {
    if (AArgs.size() < 3)
        return;
    const TMiejsce m = Znajdz(AHistoria, AMemo, AArgs);
    const QString wartosc = AArgs.at(2).toString();
    if (!m.pole) {
        if (m.sekcja.isEmpty())
            return;
        if (!Edytowany(AHistoria))
            AHistoria.Edit();
        KvnField& dane = AHistoria.FieldByName(QStringLiteral("DANE"));
        TKvnParamList tekst;
        tekst.SetParamText(dane.AsString());
        tekst.WriteAsString(m.sekcja, m.klucz, wartosc);
        dane.SetAsString(tekst.ParamText());
        return;
    }
    if (!Edytowany(*m.zbior))
        m.zbior->Edit();
    if (PoleDaty(*m.pole)) {
        const QDate data = JakoData(wartosc);
        if (data.isValid())
            m.pole->SetAsDateTime(QDateTime(data, QTime(0, 0)));
        else
            m.pole->Clear();
    } else {
        m.pole->SetAsString(wartosc);
    }
}

QVariant TRejestracjaZewnetrzna::OdczytajPole(const KvnDataSet& AHistoria, TKvnMemoRecordDataSet* AMemo,
                                              const QVariantList& AArgs) {
    const TMiejsce m = Znajdz(AHistoria, AMemo, AArgs);
    if (m.pole)
        return m.pole->Value();
    if (m.sekcja.isEmpty())
        return {};
    TKvnParamList tekst;
    tekst.SetParamText(AHistoria.FieldByName(QStringLiteral("DANE")).AsString());
    if (tekst.IsKey(m.sekcja, m.klucz))
        return tekst.ReadAsString(m.sekcja, m.klucz);
    return {};
}
