#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// A range of full 22-digit prescription numbers as an NFZ number file gives it.
struct ZakresNumerowRecept {
    QString Od;
    QString Do;
};

// A pool row the import stores: a run of consecutive ranges of one prefix, branch and type.
struct PulaNumerowRecept {
    QString Poczatek;
    QString Kasa;
    QString Typ;
    qint64 Start = -1;
    qint64 Koniec = -1;
};

// The three forms of the NFZ number files: the doctor's professional number (handed to
// ALekarz as soon as it is read, before any range) and the ranges in document order. The text
// is parsed with entities refused; a file of none of the forms gives "Nie rozpoznano struktury
// pliku".
class XmlDocument;
namespace numery_recept {
class TXMLKomunikatType;
}
// The request form's root bound to its type.
numery_recept::TXMLKomunikatType GetKomunikatNumeryRecept(XmlDocument& ADok);

std::vector<ZakresNumerowRecept> CzytajPlikNumerowRecept(const QByteArray& ATekst,
                                                         const std::function<void(const QString&)>& ALekarz);

// The ranges merged into runs. Runs that hold fewer than two numbers cannot be pools: they are
// left out and returned in ANiezapisane (the run restarts after each, so no pool spans them).
std::vector<PulaNumerowRecept> ScalZakresyNumerow(const std::vector<ZakresNumerowRecept>& AZakresy,
                                                  const QString& ADomyslnaKasa,
                                                  std::vector<PulaNumerowRecept>* ANiezapisane);
