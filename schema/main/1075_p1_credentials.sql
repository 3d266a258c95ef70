-- The provider's P1 credentials kept once for the system, for installations without a firm per
-- organisational unit: the WS-Security certificate with its key (PEM), the key's password in the
-- sealed form of the system's secrets routine (older rows may hold its Base64 form; the column has
-- the room of the firms' P1 passwords) and the serial number of the TLS client certificate in the
-- workstation's store.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SYSTEMU_DANE' AND RDB$FIELD_NAME = 'P1_CERT_P1')) THEN
    EXECUTE STATEMENT 'ALTER TABLE SYSTEMU_DANE ADD P1_CERT_P1 BLOB SUB_TYPE BINARY';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SYSTEMU_DANE' AND RDB$FIELD_NAME = 'P1_HASLO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE SYSTEMU_DANE ADD P1_HASLO VARCHAR(200)';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SYSTEMU_DANE' AND RDB$FIELD_NAME = 'P1_TLS_NUMER')) THEN
    EXECUTE STATEMENT 'ALTER TABLE SYSTEMU_DANE ADD P1_TLS_NUMER VARCHAR(30)';
END^

SET TERM ; ^
