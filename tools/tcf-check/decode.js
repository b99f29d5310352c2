// Decodes TC strings with the reference TCF library, one string a line from the file named on the command line,
// and prints one JSON object a line with what each holds. With --encode FILE, reads one JSON object a line (the
// same fields) and prints the reference library's string for each instead.
'use strict';
const fs = require('fs');
const { TCString, TCModel, Segment } = require('@iabtcf/core');

const ids = (vector) => {
  const out = [];
  vector.forEach((on, id) => { if (on) out.push(id); });
  return out;
};

function describe(model) {
  return {
    version: Number(model.version),
    created: Math.round(model.created.getTime() / 100),
    lastUpdated: Math.round(model.lastUpdated.getTime() / 100),
    cmpId: Number(model.cmpId),
    cmpVersion: Number(model.cmpVersion),
    consentScreen: Number(model.consentScreen),
    consentLanguage: model.consentLanguage,
    vendorListVersion: Number(model.vendorListVersion),
    policyVersion: Number(model.policyVersion),
    isServiceSpecific: model.isServiceSpecific,
    useNonStandardTexts: model.useNonStandardStacks,
    specialFeatureOptins: ids(model.specialFeatureOptins),
    purposeConsents: ids(model.purposeConsents),
    purposeLegitimateInterests: ids(model.purposeLegitimateInterests),
    purposeOneTreatment: model.purposeOneTreatment,
    publisherCountryCode: model.publisherCountryCode,
    vendorConsents: ids(model.vendorConsents),
    vendorLegitimateInterests: ids(model.vendorLegitimateInterests),
  };
}

function build(d) {
  const m = new TCModel();
  m.cmpId = d.cmpId; m.cmpVersion = d.cmpVersion; m.consentScreen = d.consentScreen;
  m.consentLanguage = d.consentLanguage; m.vendorListVersion = d.vendorListVersion;
  m.policyVersion = d.policyVersion; m.isServiceSpecific = d.isServiceSpecific;
  m.useNonStandardStacks = d.useNonStandardTexts; m.purposeOneTreatment = d.purposeOneTreatment;
  m.publisherCountryCode = d.publisherCountryCode;
  m.created = new Date(d.created * 100); m.lastUpdated = new Date(d.lastUpdated * 100);
  m.specialFeatureOptins.set(d.specialFeatureOptins); m.purposeConsents.set(d.purposeConsents);
  m.purposeLegitimateInterests.set(d.purposeLegitimateInterests);
  m.vendorConsents.set(d.vendorConsents); m.vendorLegitimateInterests.set(d.vendorLegitimateInterests);
  return TCString.encode(m, { segments: [Segment.CORE] });
}

const args = process.argv.slice(2);
const encode = args[0] === '--encode';
const file = encode ? args[1] : args[0];
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim() !== '');
for (const line of lines) {
  try {
    console.log(encode ? build(JSON.parse(line)) : JSON.stringify(describe(TCString.decode(line.trim()))));
  } catch (e) {
    console.log(JSON.stringify({ error: String(e && e.message ? e.message : e) }));
  }
}
