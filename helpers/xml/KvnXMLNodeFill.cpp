#include "helpers/xml/KvnXMLNodeFill.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "helpers/xml/KvnXMLNode.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

namespace xmlpola {

const KvnField* Pole(const KvnDataSet* d, const char* name) {
    return MaWiersz(d) ? d->FindField(QString::fromLatin1(name)) : nullptr;
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

void T(TKvnXMLNode& n, const char* name, const QString& value) {
    n.FieldByName(QString::fromLatin1(name)).SetAsString(value);
}

void M(TKvnXMLNode& n, const char* name, const QString& value) {
    n.FieldByName(QString::fromLatin1(name)).SetAsMemo(value);
}

void I(TKvnXMLNode& n, const char* name, int value) {
    n.FieldByName(QString::fromLatin1(name)).SetAsInteger(value);
}

void F(TKvnXMLNode& n, const char* name, const KvnDataSet* d, const char* field) {
    if (const KvnField* f = Pole(d, field); f && !f->IsNull())
        n.FieldByName(QString::fromLatin1(name)).SetAsFloat(f->AsFloat());
}

void DT(TKvnXMLNode& n, const char* name, const QDateTime& value) {
    if (value.isValid())
        n.FieldByName(QString::fromLatin1(name)).SetAsDateTime(value);
}

void D(TKvnXMLNode& n, const char* name, const QDateTime& value) {
    if (value.isValid())
        n.FieldByName(QString::fromLatin1(name)).SetAsDate(value.date());
}

QString KodZOpisem(const QString& AKod, const QString& AOpis) {
    return !AKod.isEmpty() && !AOpis.isEmpty() ? AKod + QStringLiteral(" : ") + AOpis : AKod;
}

void KodIOpis(TKvnXMLNode& n, const char* name, const KvnDataSet* d, const char* kod, const char* opis) {
    T(n, name, KodZOpisem(Tekst(d, QString::fromLatin1(kod)), Tekst(d, QString::fromLatin1(opis))));
}

void Rozpoznania(TKvnXMLNode& n, const KvnDataSet* d) {
    KodIOpis(n, "Choroba-zasadnicza", d, "CHOROBAZAS1", "OpisChZas1");
    KodIOpis(n, "Kod-V-Y", d, "CHOROBAZAS2", "OpisChZas2");
    KodIOpis(n, "Kod-dodatkowy", d, "CHOROBAZAS3", "OpisChZas3");
    KodIOpis(n, "Choroba_wspolistniejaca-1", d, "CHOROBAWSP1", "OpisChWsp1");
    KodIOpis(n, "Choroba_wspolistniejaca-2", d, "CHOROBAWSP2", "OpisChWsp2");
    KodIOpis(n, "Choroba_wspolistniejaca-3", d, "CHOROBAWSP3", "OpisChWsp3");
}

} // namespace xmlpola
