// The stand-in page's module: shows that module scripts load from the app origin.
document.getElementById("root").textContent = "Boutique prête";
window.fixtureModuleLoaded = true;
