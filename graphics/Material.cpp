// Material.cpp - the material's colour setters.

#include "graphics/Material.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// Wraps one material record that starts all zero and is filled by setters, each replacing all four
// components of one colour. The label is kept as a pointer, so its text must outlive the material.
Material::Material(const char* label) : name(label) {
    static_assert(std::is_standard_layout<Material>::value && offsetof(Material, material) == 0,
                  "Device3D::SetMaterial reads the record at the Material's address");
    // Colours that are never set stay black with zero alpha.
    std::memset(&material, 0, sizeof material);
}

void Material::SetDiffuse(float r, float g, float b, float a) { material.Diffuse = D3DCOLORVALUE{r, g, b, a}; }

void Material::SetAmbient(float r, float g, float b, float a) { material.Ambient = D3DCOLORVALUE{r, g, b, a}; }

void Material::SetEmissive(float r, float g, float b, float a) { material.Emissive = D3DCOLORVALUE{r, g, b, a}; }
