-- The documents database: its own facts, its key source and the change history of watched rows.

CREATE SEQUENCE GET_UNIQUE_KEY_GEN;
ALTER SEQUENCE GET_UNIQUE_KEY_GEN RESTART WITH 1000;

SET TERM ^ ;
CREATE PROCEDURE GET_UNIQUE_KEY_GEN
RETURNS (KLUCZ INTEGER)
AS
BEGIN
  KLUCZ = NEXT VALUE FOR GET_UNIQUE_KEY_GEN;
  SUSPEND;
END^
SET TERM ; ^

CREATE TABLE Baza (
  KLUCZ SMALLINT DEFAULT 1 NOT NULL,
  WERSJA DOUBLE PRECISION DEFAULT 0 NOT NULL,
  CONSTRAINT PK_BAZA PRIMARY KEY (KLUCZ),
  CONSTRAINT CHK_BAZA_JEDEN_WIERSZ CHECK (KLUCZ = 1)
);

CREATE EXCEPTION E_BAZA_JEDEN_WIERSZ 'Tabela Baza musi mieć dokładnie jeden wiersz';

SET TERM ^ ;
CREATE TRIGGER BAZA_BD FOR Baza
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  EXCEPTION E_BAZA_JEDEN_WIERSZ;
END^
SET TERM ; ^

-- The programs write the change history only into a documents database of version 15 or later.
-- Written only where missing, so that a half-done run can be finished by running it again.
INSERT INTO Baza (KLUCZ, WERSJA) SELECT 1, 15 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM Baza);

-- One row per saved record: the key is the table name and the row's key values, each followed
-- by a vertical bar; the data is the record as a parameter text.
CREATE TABLE HISTORIA_ZMIAN (
  KLUCZ VARCHAR(250) NOT NULL,
  KTO INTEGER,
  KIEDY TIMESTAMP NOT NULL,
  DANE BLOB SUB_TYPE TEXT
);

CREATE INDEX HISTORIA_ZMIAN_KLUCZ ON HISTORIA_ZMIAN (KLUCZ, KIEDY);
