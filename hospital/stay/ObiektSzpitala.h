#pragma once

class QObject;
class TobjSzpitala;

// The hospital-stay object a window or dialog was given as its parameter object; raises
// "Brak obiektu pobytu szpitalnego" when it was given none.
TobjSzpitala& ObiektSzpitala(QObject* AParamObject);
