-- The foreign keys and indexes of the suite's schema on the server store (those of ddl_*.cpp),
-- made after a bulk load: one pass over the rows each rather than a check or an entry per row.
ALTER TABLE morva_fro.equipamento_ctl_temperatura ADD PRIMARY KEY (id_equipamento_ctl_temperatura);
ALTER TABLE morva_ven.parametros ADD FOREIGN KEY (codigo_empresa) REFERENCES morva_fis.empresa (codigo_empresa);
ALTER TABLE morva_fro.equipamento ADD FOREIGN KEY (codigo_proprietario) REFERENCES morva_fro.proprietario (codigo_proprietario);
ALTER TABLE morva_ven.parametro_equipamento ADD FOREIGN KEY (codigo_equipamento) REFERENCES morva_fro.equipamento (codigo_equipamento);
ALTER TABLE morva_ven.parametro_equipamento ADD FOREIGN KEY (codigo_motorista) REFERENCES morva_rh.funcionario (codigo_funcionario);
ALTER TABLE morva_fro.equipamento_ctl_temperatura ADD FOREIGN KEY (codigo_empresa) REFERENCES morva_fis.empresa (codigo_empresa);
ALTER TABLE morva_fro.equipamento_ctl_temperatura ADD FOREIGN KEY (codigo_equipamento) REFERENCES morva_fro.equipamento (codigo_equipamento);
ALTER TABLE morva_fro.equipamento_ctl_temperatura ADD FOREIGN KEY (sequencial_transportadora) REFERENCES morva_ven.transportadora (sequencial_transportadora);
ALTER TABLE morva.usuario_empresa ADD FOREIGN KEY (codigo_empresa) REFERENCES morva_fis.empresa (codigo_empresa);

-- Latest gauging per vehicle, and a company's gaugings newest first.
CREATE INDEX ix_ctl_temperatura_equipamento
    ON morva_fro.equipamento_ctl_temperatura (codigo_equipamento, id_equipamento_ctl_temperatura);
CREATE INDEX ix_ctl_temperatura_empresa
    ON morva_fro.equipamento_ctl_temperatura (codigo_empresa, id_equipamento_ctl_temperatura);
-- Foreign-key checks when a carrier is deleted.
CREATE INDEX ix_ctl_temperatura_transportadora
    ON morva_fro.equipamento_ctl_temperatura (sequencial_transportadora);
CREATE INDEX ix_equipamento_placa ON morva_fro.equipamento (numero_placa);
CREATE INDEX ix_equipamento_proprietario ON morva_fro.equipamento (codigo_proprietario);
CREATE INDEX ix_transportadora_cgc ON morva_ven.transportadora (cgc);
CREATE INDEX ix_parametro_equipamento_motorista ON morva_ven.parametro_equipamento (codigo_motorista);
