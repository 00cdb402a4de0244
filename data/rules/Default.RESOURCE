// Space resources of the default rule set, ids 1 to 8. Type says what a mined resource feeds:
// 1 influence, 2 weapons and defence, 3 economics, 4 morale, 5 research.

RESOURCE 1 Deuterium
    Title "Deuterium Cloud"
    Type 1
    Model "ResDeuterium"
    Image "gfx/res_deuterium.pcx"
    Value 10
    Description "A cloud of heavy hydrogen that fuels the empire's influence."
ENDRESOURCE

RESOURCE 2 Tritanium
    Title "Tritanium Asteroids"
    Type 2
    Model "ResTritanium"
    Image "gfx/res_tritanium.pcx"
    Value 12
    Description "Asteroids of dense ore for armour and weapons."
ENDRESOURCE

RESOURCE 3 Dilithium
    Title "Dilithium Field"
    Type 3
    Model "ResDilithium"
    Image "gfx/res_dilithium.pcx"
    Value 15
    Description "Crystals that make trade and industry richer."
ENDRESOURCE

RESOURCE 4 Xenoflora
    Title "Xenoflora Drift"
    Type 4
    Model "ResXenoflora"
    Image "gfx/res_xenoflora.pcx"
    Value 8
    Description "Floating spores whose scent cheers whole worlds."
ENDRESOURCE

RESOURCE 5 DarkMatter
    Title "Dark Matter Pocket"
    Type 5
    Model "ResDarkmatter"
    Image "gfx/res_darkmatter.pcx"
    Value 20
    Description "A pocket of strange matter that scientists long to study."
ENDRESOURCE

RESOURCE 6 HeliumThree
    Title "Helium-3 Bank"
    Type 1
    Model "ResHelium"
    Image "gfx/res_helium.pcx"
    Value 9
    Description "Gas giants' breath, gathered into a bank of fusion fuel."
ENDRESOURCE

RESOURCE 7 Neutronium
    Title "Neutronium Shard"
    Type 2
    Model "ResNeutronium"
    Image "gfx/res_neutronium.pcx"
    Value 18
    Description "A shard of a dead star, heavy beyond belief."
ENDRESOURCE

RESOURCE 8 Starsilk
    Title "Starsilk Web"
    Type 3
    Model "ResStarsilk"
    Image "gfx/res_starsilk.pcx"
    Value 11
    Description "Threads spun by creatures that live between the stars."
ENDRESOURCE
