#!/usr/bin/env python3
"""Writes the game's Particle Designer plists (the tool's own key set) from the effect table below.

make_plists.py OUT_DIR   writes OUT_DIR/<name>.plist for every effect. Deterministic.
Each effect names the texture of the particle batch that holds it in the game.
"""
import os
import sys

# Values every effect starts from: the tool writes every key, so we do too.
BASE = {
    "angle": 90.0, "angleVariance": 0.0, "blendFuncSource": 770, "blendFuncDestination": 771,
    "duration": -1.0, "emitterType": 0, "maxParticles": 50,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": 0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "yCoordFlipped": 1, "absolutePosition": 0, "positionType": 0,
}

INTEGER_KEYS = {"blendFuncSource", "blendFuncDestination", "emitterType", "maxParticles", "rotationIsDir",
                "yCoordFlipped", "absolutePosition", "positionType"}

DUST = {
    "maxParticles": 24, "particleLifespan": 0.55, "particleLifespanVariance": 0.2,
    "startColorRed": 0.58, "startColorGreen": 0.49, "startColorBlue": 0.38, "startColorAlpha": 0.85,
    "startColorVarianceRed": 0.06, "startColorVarianceGreen": 0.06, "startColorVarianceBlue": 0.05,
    "finishColorRed": 0.70, "finishColorGreen": 0.64, "finishColorBlue": 0.55, "finishColorAlpha": 0.0,
    "startParticleSize": 10.0, "startParticleSizeVariance": 4.0,
    "finishParticleSize": 26.0, "finishParticleSizeVariance": 6.0,
    "sourcePositionVariancex": 4.0, "sourcePositionVariancey": 2.0,
    "rotationStart": 0.0, "rotationStartVariance": 180.0, "rotationEnd": 90.0, "rotationEndVariance": 90.0,
    "gravityy": 60.0, "speed": 70.0, "speedVariance": 25.0, "angleVariance": 18.0,
    "positionType": 1,
}

EFFECTS = {
    # Dust thrown back behind a spinning wheel while accelerating.
    "accelerate_particles": {**DUST, "angle": 150.0, "texture": "particles/ground_particles.png"},
    # Dust pushed forward in front of a braking wheel.
    "brake_particles": {**DUST, "angle": 35.0, "speed": 55.0, "maxParticles": 18,
                        "texture": "particles/ground_particles.png"},
    # A fireball when a vehicle is wrecked: one short burst that burns out.
    "explosion_particles": {
        "duration": 0.12, "maxParticles": 220, "particleLifespan": 0.9, "particleLifespanVariance": 0.35,
        "angle": 90.0, "angleVariance": 180.0, "speed": 170.0, "speedVariance": 80.0, "gravityy": 90.0,
        "radialAcceleration": -120.0, "radialAccelVariance": 40.0,
        "startColorRed": 1.0, "startColorGreen": 0.72, "startColorBlue": 0.25, "startColorAlpha": 1.0,
        "startColorVarianceGreen": 0.15, "startColorVarianceBlue": 0.1,
        "finishColorRed": 0.45, "finishColorGreen": 0.12, "finishColorBlue": 0.05, "finishColorAlpha": 0.0,
        "startParticleSize": 46.0, "startParticleSizeVariance": 18.0,
        "finishParticleSize": 14.0, "finishParticleSizeVariance": 6.0,
        "sourcePositionVariancex": 12.0, "sourcePositionVariancey": 8.0,
        "rotationStartVariance": 180.0, "rotationEnd": 180.0, "rotationEndVariance": 180.0,
        "blendFuncDestination": 1, "positionType": 0,
        "texture": "particles/explosion_particles.png",
    },
    # Flames licking up at the sides of the end-of-run summary.
    "fire_particles": {
        "maxParticles": 120, "particleLifespan": 1.1, "particleLifespanVariance": 0.4,
        "angle": 90.0, "angleVariance": 8.0, "speed": 70.0, "speedVariance": 25.0, "gravityy": 25.0,
        "sourcePositionVariancex": 22.0, "sourcePositionVariancey": 4.0,
        "startColorRed": 1.0, "startColorGreen": 0.55, "startColorBlue": 0.12, "startColorAlpha": 0.9,
        "startColorVarianceGreen": 0.12,
        "finishColorRed": 0.6, "finishColorGreen": 0.1, "finishColorBlue": 0.02, "finishColorAlpha": 0.0,
        "startParticleSize": 34.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "tangentialAccelVariance": 30.0,
        "blendFuncDestination": 1,
        "texture": "particles/explosion_particles.png",
    },
    # The sparkle left behind by a coin or a star that was picked up.
    "star_particles": {
        "duration": 0.15, "maxParticles": 16, "particleLifespan": 0.5, "particleLifespanVariance": 0.15,
        "angle": 90.0, "angleVariance": 180.0, "speed": 90.0, "speedVariance": 30.0, "gravityy": -120.0,
        "startColorRed": 1.0, "startColorGreen": 0.93, "startColorBlue": 0.45, "startColorAlpha": 1.0,
        "startColorVarianceBlue": 0.2,
        "finishColorRed": 1.0, "finishColorGreen": 0.75, "finishColorBlue": 0.2, "finishColorAlpha": 0.0,
        "startParticleSize": 14.0, "startParticleSizeVariance": 5.0,
        "finishParticleSize": 4.0,
        "rotationStartVariance": 180.0, "rotationEnd": 360.0, "rotationEndVariance": 90.0,
        "blendFuncDestination": 1,
        "texture": "particles/star_particles.png",
    },
    # Slowly twinkling stars behind the main menu.
    "starfield_particles": {
        "maxParticles": 90, "particleLifespan": 5.0, "particleLifespanVariance": 2.5,
        "angle": 180.0, "angleVariance": 10.0, "speed": 6.0, "speedVariance": 3.0,
        "sourcePositionVariancex": 250.0, "sourcePositionVariancey": 170.0,
        "startColorRed": 0.85, "startColorGreen": 0.9, "startColorBlue": 1.0, "startColorAlpha": 0.0,
        "startColorVarianceAlpha": 0.3,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.9,
        "finishColorVarianceAlpha": 0.1,
        "startParticleSize": 3.0, "startParticleSizeVariance": 2.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 2.0,
        "blendFuncDestination": 1,
        "texture": "particles/explosion_particles.png",
    },
}


def plist(name, effect):
    values = dict(BASE)
    values.update({k: v for k, v in effect.items() if k != "texture"})
    values["configName"] = name
    values["textureFileName"] = effect["texture"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        value = values[key]
        lines.append(f"\t<key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"\t<string>{value}</string>")
        elif key in INTEGER_KEYS:
            lines.append(f"\t<integer>{int(value)}</integer>")
        else:
            lines.append(f"\t<real>{float(value):g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_plists.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, effect in EFFECTS.items():
        data = plist(name, effect)
        path = os.path.join(out, name + ".plist")
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == data:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(data)


if __name__ == "__main__":
    main()
